#include "orv_canvas_ui/src/features/design/screen/design_screen_floating_sheets.h"

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_design_core/src/canvas_metrics.h"

namespace orv::ui {

QPointF DesignScreenFloatingSheets::_activeSheetCraftOrigin() const {
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(s_)._activeCanvasSheet();
  return sheet && sheet->sceneOrigin ? *sheet->sceneOrigin : kMotherZoneOrigin;
}

QSizeF DesignScreenFloatingSheets::_sheetContentPaintSize(int index) const {
  const auto& sheets = CanvasStateAccessors(s_)._canvasSheets();
  if (!sheets || index < 0 || index >= static_cast<int>(sheets->length())) return s_._sheetPaintSize;
  const DesignCanvasSheetPtr& sheet = (*sheets)[static_cast<std::size_t>(index)];
  if (!sheet) return s_._sheetPaintSize;
  if (sheet->frameSize && sheet->frameSize->width() >= 8 && sheet->frameSize->height() >= 8)
    return *sheet->frameSize;
  return computeCanvasSizeForDocMm(s_._spazioDeiFogli, sheet->docHeightMm.value_or(s_._docHeightMm),
                                   sheet->docWidthMm.value_or(s_._docWidthMm));
}

}  // namespace orv::ui
