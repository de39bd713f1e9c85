#pragma once

// The conversions every export of drawings and stencils shares: a PNG as JPEG, a PNG
// mirrored left to right (a stencil laid face down on the skin), one PNG on a PDF page of
// the drawing's size, and PNGs one to an A4 portrait page. They take and give bytes, read
// no editor state and never throw: a failure gives nothing, and the caller says so.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"

namespace orv::ui {

// One format the share dialog offers: its key and the text of its option.
struct DesignShareFormat {
  QString key;
  QString label;
};

class DesignScreenShare {
 public:
  explicit DesignScreenShare(DesignScreenState& state) : s_(&state) {}

  // A floating sheet's picture, reference content included, shared as a PNG named "layer";
  // "design.export_error" when no picture comes.
  QCoro::Task<void> _shareFloatingSheet(int sheetIndex);
  // The long side of a paper sheet's HD picture: A4's 3508 px grown by the square root of
  // the sheet's area over A4's (1 to 4 times), within 1600 .. 5040.
  static int hdLongSide(double widthMm, double heightMm);
  // The share dialog of a section: the file formats and the editor's mirror switch. In the
  // A4-sheet mode (asked with `fogliA4`, or set on the workspace for a section whose sheet
  // prints on several A4 sheets) its share button makes the A4 tile export; otherwise the HD
  // download, or the layered file. Returns at once.
  void _openShareDialog(std::optional<WorkspaceMegaSection> section, bool fogliA4 = false);
  // How many A4 sheets the section's sheet (the stencil sheet without one) prints on: 1, 2
  // or 4; 1 without a sheet.
  int _fogliA4DellaSezione(std::optional<WorkspaceMegaSection> section) const;
  // The formats offered: "png", "jpg", "pdf", and the layered file "livelli" outside the
  // A4-sheet mode.
  static std::vector<DesignShareFormat> _formatiCondividi(bool fogliA4);
  // One file of the whole sheet of the section (the export target when none) as "png",
  // "jpg" or "pdf", mirrored when asked, shared under the section's name ("design" without
  // one) from the share origin the workspace recorded; "design.export_error" when no
  // picture comes.
  QCoro::Task<void> _downloadHD(QString format, std::optional<WorkspaceMegaSection> section,
                                bool mirrored = false);

  // Quality 92.
  static std::optional<QByteArray> _pngBytesToJpeg(const QByteArray& png);
  // The same size; the pixel of column x moves to column w - 1 - x.
  static QCoro::Task<std::optional<QByteArray>> _mirrorPngHorizontally(QByteArray png);
  // One page of that size without margins, the image centred and contained. The height
  // comes first.
  static QCoro::Task<std::optional<QByteArray>> _pngToSinglePagePdf(QByteArray png, double heightMm,
                                                                    double widthMm);
  // One A4 page a PNG, in order, each centred and contained: portrait (210 x 297 mm), or
  // landscape for an image wider than high.
  static QCoro::Task<std::optional<QByteArray>> _pngsToA4Pdf(std::vector<QByteArray> pngs);

 private:
  DesignScreenState* s_ = nullptr;
};

}  // namespace orv::ui
