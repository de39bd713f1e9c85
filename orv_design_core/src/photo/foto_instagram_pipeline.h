#pragma once

// The image operations of the client and social photo workspace and of the AI uploads:
// decode, copy, fit, a JPEG on a background worker and a 1080 x 1080 PNG square. Every
// image an operation answers is new and the caller's; none keeps state between calls.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <optional>

namespace orv {

// The input of one JPEG encoding on a worker, passed by value: the picture's premultiplied
// 32-bit pixels (shared with the image read back, never copied again) and a quality already
// within 40..100.
struct _JpgJob {
  QImage pixels{};
  int width = 0;
  int height = 0;
  int quality = 90;
};

// The job of an image's premultiplied RGBA read-back at `quality` clamped to 40..100.
_JpgJob jpgJobOf(const QImage& image, int quality);
// The worker side of `encodeJpegBytes`: alpha is not written, so fully transparent pixels
// come out black. Empty when the codec fails.
QByteArray _encodeJpgJob(const _JpgJob& job);

// The first frame of the bytes; none for a format Qt does not know or truncated data.
std::optional<QImage> decodeToImage(const QByteArray& bytes);
// A new image with the same size and pixels.
QImage copyImage(const QImage& image);
// Fitted so its longer side is at most `side` (never enlarged: a copy then), each side
// rounded to the nearest pixel and at least 1, drawn with smooth resampling.
QImage fitImage(const QImage& image, int side);
// JPEG bytes at `quality` clamped to 40..100, encoded on a background worker; none when
// the image has no pixels.
QCoro::Task<std::optional<QByteArray>> encodeJpegBytes(const QImage& image, int quality);
// The image covering a 1080 x 1080 white square (cut, never letterboxed), as PNG; none
// for an empty image.
std::optional<QByteArray> renderSquarePng(const QImage& image);
// PNG bytes of the image; none when the encoder gives nothing.
std::optional<QByteArray> imageToPngBytes(const QImage& image);

}  // namespace orv
