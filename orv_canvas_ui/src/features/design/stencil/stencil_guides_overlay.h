#pragma once

// Guide lines on a camera photo: the photo is letterboxed into a 1024 x 1024 square for the
// AI, which answers the same square with placement guides drawn in green; the green it added
// (and only that) is lifted out and laid onto the photo as taken, at its own size, so the
// rest of the photo stays untouched. Pure work on encoded bytes, run on a worker.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <optional>

namespace orv::ui {

// The photo's content box inside the square.
struct _Riquadro {
  static constexpr int kLato = 1024;
  int cw = 0;
  int ch = 0;
  int ox = 0;
  int oy = 0;

  static _Riquadro of(int width, int height);
};

// What the worker composes: the photo's bytes and the AI result's bytes.
struct _Componi {
  QByteArray photo;
  QByteArray result;
};

// Any supported format decoded, turned upright by its EXIF orientation, as RGB888; none
// when undecodable.
std::optional<QImage> _decodificaDritta(const QByteArray& bytes);
// The image scaled to its box with area averaging, on a black 1024 x 1024 RGB888 square.
QImage _quadrato(const QImage& image);

// The upright photo letterboxed into the square, as JPEG at quality 92; none when the bytes
// cannot be decoded.
std::optional<QByteArray> guidesUploadSquare(const QByteArray& photo);
// JPEG (quality 95) of the photo at its own size with the result's new green lines laid on
// it; none when either cannot be decoded or fewer than 300 line pixels are found.
std::optional<QByteArray> composeGuidesOnPhoto(const QByteArray& photo, const QByteArray& result);

class StencilGuidesOverlay {
 public:
  // `guidesUploadSquare` on a worker.
  static QCoro::Task<std::optional<QByteArray>> perInvio(QByteArray photo);
  // `composeGuidesOnPhoto` on a worker.
  static QCoro::Task<std::optional<QByteArray>> componi(QByteArray photo, QByteArray result);
};

}  // namespace orv::ui
