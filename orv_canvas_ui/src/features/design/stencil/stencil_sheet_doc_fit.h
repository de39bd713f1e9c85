#pragma once

// How a stencil sheet of a given size in millimetres prints on A4 tiles: its paper tier
// ("A4", "A3" or "A2"), the page that tier exports at and the grid of A4 tiles it is cut
// into.

#include <QString>

namespace orv::ui {

struct StencilSheetDocFit {
  double widthMm = 210;
  double heightMm = 297;
  QString tier = QStringLiteral("A4");
  int columns = 1;
  int rows = 1;

  friend bool operator==(const StencilSheetDocFit&, const StencilSheetDocFit&) = default;
};

// "A2" for 420 x 594 mm, "A3" for 297 x 420 mm and its landscape 420 x 297 mm, each within
// 1.5 mm; "A4" for every other size, A2 landscape among them.
QString stencilPaperTierForDocMm(double widthMm, double heightMm);
// The portrait fit of a tier (any case); an unknown tier fits as A4.
StencilSheetDocFit manualStencilPaperFit(const QString& tier);
// The fit a sheet of that size prints with, turned when the sheet is wider than high: an
// A3 landscape sheet keeps its shape as two tiles side by side instead of being drawn on a
// portrait page and cut across a blank half.
StencilSheetDocFit stencilPaperFitForDocMm(double widthMm, double heightMm);

}  // namespace orv::ui
