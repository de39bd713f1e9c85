#pragma once

// The grid of print sheets that covers a stencil's printed size, and the stencil
// workspace's scene that grid is drawn in.

#include <QSizeF>

#include "orv_canvas_ui/src/features/design/stencil/stencil_print_format.h"

namespace orv::ui {

struct StencilA4Grid {
  // 1..12 each.
  int columns = 1;
  int rows = 1;
  double totalWidthCm = 21;
  double totalHeightCm = 29.7;
  StencilPrintFormat format = StencilPrintFormat::a4;

  double sheetWidthCm() const { return stencilPrintFormatWidthCm(format); }
  double sheetHeightCm() const { return stencilPrintFormatHeightCm(format); }

  // Whole sheets of `format` covering w x h cm, at least one and at most 12 a side.
  static StencilA4Grid fromTotalCm(StencilPrintFormat format, double widthCm, double heightCm);

  friend bool operator==(const StencilA4Grid&, const StencilA4Grid&) = default;
};

// Every print sheet is 280 scene units wide, and as high as its format's shape makes it.
QSizeF stencilWorkspaceSceneSize(const StencilA4Grid& grid);

}  // namespace orv::ui
