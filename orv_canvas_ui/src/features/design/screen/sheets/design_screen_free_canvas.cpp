#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_free_canvas.h"

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"

namespace orv::ui {

void FreeCanvasHoleClipper::setHoles(std::vector<QRectF> holes) {
  if (!shouldReclip(holes)) return;
  holes_ = std::move(holes);
  valid_ = false;
}

const QPainterPath& FreeCanvasHoleClipper::clip(QSizeF box) {
  if (valid_ && box == box_) return path_;
  QPainterPath whole;
  whole.addRect(QRectF(QPointF(0, 0), box));
  QPainterPath cut;
  for (const QRectF& hole : holes_) cut.addRect(hole);
  path_ = holes_.empty() ? whole : whole.subtracted(cut.simplified());
  box_ = box;
  valid_ = true;
  ++pathsMade_;
  return path_;
}

void DesignScreenFreeCanvas::_focusFreeWorkspaceCanvas() {
  CanvasStateAccessors a(s_);
  const auto& sheets = a._canvasSheets();
  for (std::size_t i = 0; i < sheets->length(); ++i) {
    if (!(*sheets)[i]->freeCanvas) continue;
    if (static_cast<int>(i) != a._activeCanvasSheetIdx()) {
      DesignScreenBridgeZones(s_)._activateSheet(static_cast<int>(i));
    }
    DesignScreenFinestraGpu(s_)._posaFinestraGpuSeServe();
    return;
  }
  auto free = std::make_shared<DesignCanvasSheet>();
  free->name = QStringLiteral("Free");
  free->freeCanvas = true;
  free->sceneOrigin = kFreeCanvasOrigin;
  free->frameSize = kFreeCanvasSize;
  sheets->add(free);
  a._activeCanvasSheetIdx(static_cast<int>(sheets->length()) - 1);
  a._docActiveLayerIdx(0);
  a._selectedImageId(std::nullopt);
  a._selectedLayerBounds(std::nullopt);
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  DesignScreenFinestraGpu(s_)._posaFinestraGpuSeServe();
  DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

std::vector<QRectF> DesignScreenFreeCanvas::_freeCanvasSheetHoles(QPointF origin) const {
  std::vector<QRectF> holes;
  if (!s_._activeCanvasSize) return holes;
  const QSizeF canvas = *s_._activeCanvasSize;
  const DesignScreenFloatingSheets geometry(s_);
  const auto& sheets = s_._doc().sheets();
  for (std::size_t i = 0; i < sheets->length(); ++i) {
    const DesignCanvasSheet& sheet = *(*sheets)[i];
    if (sheet.freeCanvas) continue;
    const int index = static_cast<int>(i);
    const QSizeF size =
        sheet.sceneOrigin ? geometry._sheetPaintSize(index, canvas) : geometry._sheetContentPaintSize(index);
    holes.push_back(QRectF(geometry._sheetCraftOrigin(index) - origin, size));
  }
  return holes;
}

}  // namespace orv::ui
