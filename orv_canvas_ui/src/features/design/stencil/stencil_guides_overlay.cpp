#include "orv_canvas_ui/src/features/design/stencil/stencil_guides_overlay.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "orv_design_core/src/lettura_dritta.h"
#include "orv_design_core/src/photo/foto_instagram_pipeline.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

constexpr int kLato = _Riquadro::kLato;
// Fewer line pixels than this after the clean-up: the AI drew no guides.
constexpr int kPixelMinimi = 300;

std::optional<QByteArray> jpegOf(const QImage& image, int quality) {
  if (image.isNull()) return std::nullopt;
  QByteArray bytes = _encodeJpgJob(jpgJobOf(image, quality));
  if (bytes.isEmpty()) return std::nullopt;
  return bytes;
}

bool green(const std::uint8_t* p) {
  const int r = p[0], g = p[1], b = p[2];
  return g - r > 40 && g - b >= -39 && g > 90;
}

// The AI's answer as a 1024 x 1024 RGB888 square.
std::optional<QImage> resultSquare(const QByteArray& bytes) {
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes) || image.isNull()) return std::nullopt;
  image = image.convertToFormat(QImage::Format_RGB888);
  if (image.width() != kLato || image.height() != kLato)
    image = image.scaled(kLato, kLato, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (image.isNull()) return std::nullopt;
  return image;
}

// 1.0 where the result has a green line the photo's square does not: the result green, the
// square not green, and the two clearly apart; then only pixels with more than two such
// neighbours, never on the border. Empty when too few remain.
std::vector<float> guideMask(const QImage& result, const QImage& square, const _Riquadro& box) {
  std::vector<std::uint8_t> raw(std::size_t(kLato) * kLato, 0);
  for (int y = box.oy; y < box.oy + box.ch; ++y) {
    const std::uint8_t* r = result.constScanLine(y);
    const std::uint8_t* s = square.constScanLine(y);
    for (int x = box.ox; x < box.ox + box.cw; ++x) {
      const std::uint8_t* a = r + x * 3;
      const std::uint8_t* b = s + x * 3;
      const int apart = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
      raw[std::size_t(y) * kLato + x] = green(a) && !green(b) && apart > 59 ? 1 : 0;
    }
  }
  std::vector<float> mask(raw.size(), 0.0f);
  int kept = 0;
  for (int y = 1; y < kLato - 1; ++y)
    for (int x = 1; x < kLato - 1; ++x) {
      const std::size_t i = std::size_t(y) * kLato + x;
      if (!raw[i]) continue;
      const int around = raw[i - kLato - 1] + raw[i - kLato] + raw[i - kLato + 1] + raw[i - 1] + raw[i + 1] +
                         raw[i + kLato - 1] + raw[i + kLato] + raw[i + kLato + 1];
      if (around > 2) {
        mask[i] = 1.0f;
        ++kept;
      }
    }
  if (kept < kPixelMinimi) mask.clear();
  return mask;
}

// Where pixel `index` of a side of `count` pixels falls on the box's side of `span` pixels
// starting at `offset`, clamped to the square.
double inSquare(int offset, int span, int count, int index) {
  const double at = offset + double(span) / count * (index + 0.5) - 0.5;
  return std::isnan(at) ? 0.0 : std::clamp(at, 0.0, double(kLato - 1));
}

}  // namespace

_Riquadro _Riquadro::of(int width, int height) {
  const double x = double(kLato) / std::max({width, height, 1});
  _Riquadro box;
  box.cw = std::max(int(std::lround(width * x)), 1);
  box.ch = std::max(int(std::lround(height * x)), 1);
  box.ox = (kLato - box.cw) / 2;
  box.oy = (kLato - box.ch) / 2;
  return box;
}

std::optional<QImage> _decodificaDritta(const QByteArray& bytes) {
  if (bytes.isEmpty()) return std::nullopt;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  QImage image = leggiDritta(reader);
  if (image.isNull()) return std::nullopt;
  image = image.convertToFormat(QImage::Format_RGB888);
  if (image.isNull()) return std::nullopt;
  return image;
}

QImage _quadrato(const QImage& image) {
  const _Riquadro box = _Riquadro::of(image.width(), image.height());
  QImage square(kLato, kLato, QImage::Format_RGB888);
  square.fill(Qt::black);
  const QImage scaled = image.scaled(box.cw, box.ch, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB888);
  QPainter painter(&square);
  painter.drawImage(box.ox, box.oy, scaled);
  return square;
}

std::optional<QByteArray> guidesUploadSquare(const QByteArray& photo) {
  const std::optional<QImage> upright = _decodificaDritta(photo);
  if (!upright) return std::nullopt;
  return jpegOf(_quadrato(*upright), 92);
}

std::optional<QByteArray> composeGuidesOnPhoto(const QByteArray& photo, const QByteArray& result) {
  std::optional<QImage> p = _decodificaDritta(photo);
  const std::optional<QImage> r = resultSquare(result);
  if (!p || !r) return std::nullopt;
  const _Riquadro box = _Riquadro::of(p->width(), p->height());
  const std::vector<float> mask = guideMask(*r, _quadrato(*p), box);
  if (mask.empty()) return std::nullopt;

  const int w = p->width();
  const int h = p->height();
  // Each column's place in the square, worked out once for every row.
  const std::size_t columns = std::size_t(w);
  std::vector<int> x0s(columns), x1s(columns);
  std::vector<double> fxs(columns);
  for (int l = 0; l < w; ++l) {
    const double x = inSquare(box.ox, box.cw, w, l);
    x0s[l] = int(std::floor(x));
    x1s[l] = std::min(x0s[l] + 1, kLato - 1);
    fxs[l] = x - x0s[l];
  }
  const auto m = [&](int y, int x) { return double(mask[std::size_t(y) * kLato + x]); };
  for (int k = 0; k < h; ++k) {
    const double y = inSquare(box.oy, box.ch, h, k);
    const int y0 = int(std::floor(y));
    const int y1 = std::min(y0 + 1, kLato - 1);
    const double fy = y - y0;
    const std::uint8_t* top = r->constScanLine(y0);
    const std::uint8_t* bottom = r->constScanLine(y1);
    std::uint8_t* line = p->scanLine(k);
    for (int l = 0; l < w; ++l) {
      const int x0 = x0s[l], x1 = x1s[l];
      const double fx = fxs[l];
      const double w00 = (1 - fx) * (1 - fy) * m(y0, x0);
      const double w01 = fx * (1 - fy) * m(y0, x1);
      const double w10 = (1 - fx) * fy * m(y1, x0);
      const double w11 = fx * fy * m(y1, x1);
      const double a = w00 + w01 + w10 + w11;
      if (!(a > 0)) continue;
      for (int c = 0; c < 3; ++c) {
        const double v = line[l * 3 + c] * (1 - a) + top[x0 * 3 + c] * w00 + top[x1 * 3 + c] * w01 +
                         bottom[x0 * 3 + c] * w10 + bottom[x1 * 3 + c] * w11;
        line[l * 3 + c] = std::uint8_t(std::clamp(int(std::lround(v)), 0, 255));
      }
    }
  }
  return jpegOf(*p, 95);
}

QCoro::Task<std::optional<QByteArray>> StencilGuidesOverlay::perInvio(QByteArray photo) {
  auto work = [photo = std::move(photo)] { return guidesUploadSquare(photo); };
  co_return co_await runOnWorker(std::move(work));
}

QCoro::Task<std::optional<QByteArray>> StencilGuidesOverlay::componi(QByteArray photo, QByteArray result) {
  auto work = [job = _Componi{std::move(photo), std::move(result)}] {
    return composeGuidesOnPhoto(job.photo, job.result);
  };
  co_return co_await runOnWorker(std::move(work));
}

}  // namespace orv::ui
