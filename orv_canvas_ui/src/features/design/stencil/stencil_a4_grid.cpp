#include "orv_canvas_ui/src/features/design/stencil/stencil_a4_grid.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

constexpr int kMaxSheets = 12;
constexpr double kSheetSceneWidth = 280;

int sheetsFor(double lengthCm, double sheetCm) {
  const double covered = std::clamp(lengthCm, sheetCm, kMaxSheets * sheetCm);
  return std::clamp(static_cast<int>(std::ceil(covered / sheetCm)), 1, kMaxSheets);
}

}  // namespace

StencilA4Grid StencilA4Grid::fromTotalCm(StencilPrintFormat format, double widthCm, double heightCm) {
  StencilA4Grid grid;
  grid.format = format;
  const double w = grid.sheetWidthCm();
  const double h = grid.sheetHeightCm();
  // A size that is no number covers one sheet.
  grid.columns = std::isnan(widthCm) ? 1 : sheetsFor(widthCm, w);
  grid.rows = std::isnan(heightCm) ? 1 : sheetsFor(heightCm, h);
  grid.totalWidthCm = grid.columns * w;
  grid.totalHeightCm = grid.rows * h;
  return grid;
}

QSizeF stencilWorkspaceSceneSize(const StencilA4Grid& grid) {
  return {grid.columns * kSheetSceneWidth,
          grid.rows * kSheetSceneWidth * grid.sheetHeightCm() / grid.sheetWidthCm()};
}

}  // namespace orv::ui
