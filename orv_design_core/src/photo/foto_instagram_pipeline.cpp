#include "orv_design_core/src/photo/foto_instagram_pipeline.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/src/async.h"

namespace orv {
namespace {

constexpr int kSquare = 1080;

QByteArray encoded(const QImage& image, const char* format, int quality) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format, quality)) return {};
  return out;
}

}  // namespace

QByteArray _encodeJpgJob(const _JpgJob& job) {
  if (job.width <= 0 || job.height <= 0 || job.pixels.size() != QSize(job.width, job.height)) return {};
  // The codec writes the colour channels as they are and drops alpha: a transparent
  // pixel's premultiplied colour is black.
  return encoded(job.pixels, "JPEG", std::clamp(job.quality, 40, 100));
}

std::optional<QImage> decodeToImage(const QByteArray& bytes) {
  if (bytes.isEmpty()) return std::nullopt;
  QImage image;
  if (!image.loadFromData(bytes) || image.isNull()) return std::nullopt;
  return image;
}

QImage copyImage(const QImage& image) {
  QImage out = image.copy();
  out.detach();
  return out;
}

QImage fitImage(const QImage& image, int side) {
  const int longest = std::max(image.width(), image.height());
  if (image.isNull() || side >= longest) return copyImage(image);
  const double s = double(side) / longest;
  const int w = std::max(1, int(std::lround(image.width() * s)));
  const int h = std::max(1, int(std::lround(image.height() * s)));
  return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

_JpgJob jpgJobOf(const QImage& image, int quality) {
  // Pictures already in a premultiplied 32-bit form are shared as they are.
  const QImage::Format format = image.format();
  const bool ready = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ||
                     format == QImage::Format_RGBA8888_Premultiplied || format == QImage::Format_RGBX8888;
  QImage pixels = ready ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return {.pixels = std::move(pixels),
          .width = image.width(),
          .height = image.height(),
          .quality = std::clamp(quality, 40, 100)};
}

QCoro::Task<std::optional<QByteArray>> encodeJpegBytes(const QImage& image, int quality) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) co_return std::nullopt;
  _JpgJob job = jpgJobOf(image, quality);
  auto work = [job = std::move(job)] { return _encodeJpgJob(job); };
  QByteArray bytes = co_await runOnWorker(std::move(work));
  if (bytes.isEmpty()) co_return std::nullopt;
  co_return bytes;
}

std::optional<QByteArray> renderSquarePng(const QImage& image) {
  if (image.width() <= 0 || image.height() <= 0) return std::nullopt;
  QImage square(kSquare, kSquare, QImage::Format_ARGB32_Premultiplied);
  square.fill(Qt::white);
  const double s = std::max(double(kSquare) / image.width(), double(kSquare) / image.height());
  const double w = image.width() * s;
  const double h = image.height() * s;
  {
    QPainter p(&square);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF((kSquare - w) / 2, (kSquare - h) / 2, w, h), image);
  }
  return imageToPngBytes(square);
}

std::optional<QByteArray> imageToPngBytes(const QImage& image) {
  if (image.isNull()) return std::nullopt;
  QByteArray bytes = encoded(image, "PNG", -1);
  if (bytes.isEmpty()) return std::nullopt;
  return bytes;
}

}  // namespace orv
