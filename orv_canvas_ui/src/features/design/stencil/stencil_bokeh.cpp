#include "orv_canvas_ui/src/features/design/stencil/stencil_bokeh.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

#include "orv_canvas_ui/src/features/design/stencil/stencil_bokeh_compositor.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

constexpr double kCapAnteprima = 64;
constexpr double kCapPieno = 160;

std::optional<QImage> decoded(const QByteArray& bytes) {
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes) || image.isNull()) return std::nullopt;
  return image;
}

double radiusOf(double strength, int width, int height, double cap) {
  return std::clamp(std::clamp(strength, 0.0, 1.0) * 0.045 * std::min(width, height), 0.0, cap);
}

}  // namespace

std::optional<_Working> _toWorkingRgba(const QImage& image, int maxSide) {
  if (image.isNull()) return std::nullopt;
  const int longest = std::max(image.width(), image.height());
  const double s = maxSide < longest ? double(maxSide) / longest : 1.0;
  const int w = std::clamp(int(std::lround(image.width() * s)), 1, image.width());
  const int h = std::clamp(int(std::lround(image.height() * s)), 1, image.height());
  QImage rgba = w == image.width() && h == image.height()
                    ? image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                    : image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  if (rgba.isNull()) return std::nullopt;
  _Working out{
      .pixels = std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4), .width = w, .height = h};
  for (int y = 0; y < h; ++y)
    std::memcpy(out.pixels.data() + std::size_t(y) * std::size_t(w) * 4, rgba.constScanLine(y),
                std::size_t(w) * 4);
  return out;
}

QCoro::Task<std::shared_ptr<StencilBokehSession>> StencilBokehSession::prepare(QByteArray bytes) {
  std::optional<QImage> image = decoded(bytes);
  if (!image) co_return std::shared_ptr<StencilBokehSession>();
  std::optional<_Working> working = _toWorkingRgba(*image, kLatoLavoro);
  if (!working) co_return std::shared_ptr<StencilBokehSession>();
  auto session = std::make_shared<StencilBokehSession>();
  session->source_ = std::move(bytes);
  session->working_ = std::move(*working);
  co_return session;
}

std::optional<_Working> StencilBokehSession::_ensureFull() {
  if (full_) return full_;
  const std::optional<QImage> image = decoded(source_);
  if (!image || std::max(image->width(), image->height()) <= kLatoLavoro) return std::nullopt;
  full_ = _toWorkingRgba(*image, kLatoPieno);
  return full_;
}

double StencilBokehSession::radiusFor(double strength, bool full) const {
  if (full && full_) return radiusOf(strength, full_->width, full_->height, kCapPieno);
  return radiusOf(strength, working_.width, working_.height, kCapAnteprima);
}

QCoro::Task<QByteArray> StencilBokehSession::render(double strength, int jpegQuality, bool preview) {
  if (disposed_) co_return source_;
  // Past the wait only locals are used: the session may be gone by then.
  const QByteArray source = source_;
  const _Working* pixels = &working_;
  double cap = kCapAnteprima;
  std::optional<_Working> full;
  if (!preview) {
    full = _ensureFull();
    if (full) {
      pixels = &*full;
      cap = kCapPieno;
    }
  }
  const double radius = radiusOf(strength, pixels->width, pixels->height, cap);
  if (radius < 0.6) co_return source;
  BokehComposeJob job{.pixels = pixels->pixels,
                      .width = pixels->width,
                      .height = pixels->height,
                      .radius = radius,
                      .jpegQuality = jpegQuality};
  QByteArray bytes;
  try {
    auto work = [job = std::move(job)] { return composeBokehJpg(job); };
    bytes = co_await runOnWorker(std::move(work));
  } catch (const std::exception&) {
    bytes.clear();
  }
  co_return bytes.isEmpty() ? source : bytes;
}

}  // namespace orv::ui
