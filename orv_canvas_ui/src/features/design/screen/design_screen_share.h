#pragma once

// The conversions every export of drawings and stencils shares: a PNG as JPEG, a PNG
// mirrored left to right (a stencil laid face down on the skin), one PNG on a PDF page of
// the drawing's size, and PNGs one to an A4 portrait page. They take and give bytes, read
// no editor state and never throw: a failure gives nothing, and the caller says so.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <optional>
#include <vector>

namespace orv::ui {

class DesignScreenShare {
 public:
  // Quality 92.
  static std::optional<QByteArray> _pngBytesToJpeg(const QByteArray& png);
  // The same size; the pixel of column x moves to column w - 1 - x.
  static QCoro::Task<std::optional<QByteArray>> _mirrorPngHorizontally(QByteArray png);
  // One page of that size without margins, the image centred and contained. The height
  // comes first.
  static QCoro::Task<std::optional<QByteArray>> _pngToSinglePagePdf(QByteArray png, double heightMm,
                                                                    double widthMm);
  // One A4 portrait page (210 x 297 mm) a PNG, in order, each centred and contained.
  static QCoro::Task<std::optional<QByteArray>> _pngsToA4Pdf(std::vector<QByteArray> pngs);
};

}  // namespace orv::ui
