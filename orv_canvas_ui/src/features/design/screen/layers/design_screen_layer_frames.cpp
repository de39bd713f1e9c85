#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_frames.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/layers/screen_layer_lookups.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheet_ops.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_free_canvas.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"

namespace orv::ui {
namespace {

bool framesOverlap(const QRectF& a, const QRectF& b) {
  return a.right() > b.left() && b.right() > a.left() && a.bottom() > b.top() && b.bottom() > a.top();
}

DrawStrokePtr movedStroke(const DrawStroke& stroke, QPointF t) {
  DrawStrokePtr copy = DesignScreenStroke::_cloneStroke(stroke);
  for (StrokePoint& p : copy->points.modifica()) p = p.spostato(p.position() + t);
  if (copy->zona) copy->zona = copy->zona->mappata([t](const QPointF& p) { return p + t; }, 1, true);
  return copy;
}

}  // namespace

std::optional<int> DesignScreenLayerFrames::_finishLayerFrameDrawAt(QPointF start, QPointF current) {
  const QRectF rect = QRectF(start, current).normalized();
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  if (rect.width() < kLayerFrameMinSide || rect.height() < kLayerFrameMinSide) return std::nullopt;
  if (_layerFrameRectOverlapsExistingSheet(rect)) {
    if (notice_) notice_(QStringLiteral("workspace.layer_create_blocked"), false);
    return std::nullopt;
  }
  return _createLayerFrameAtCraftRect(rect);
}

bool DesignScreenLayerFrames::_layerFrameRectOverlapsExistingSheet(const QRectF& rect) const {
  const std::vector<QRectF> sheets = DesignScreenFreeCanvas(s_)._freeCanvasSheetHoles(QPointF(0, 0));
  return std::any_of(sheets.begin(), sheets.end(),
                     [&rect](const QRectF& s) { return framesOverlap(rect, s); });
}

int DesignScreenLayerFrames::_createLayerFrameAtCraftRect(const QRectF& rect) {
  CanvasStateAccessors a(s_);
  const auto& sheets = a._canvasSheets();
  int floating = 0;
  for (const DesignCanvasSheetPtr& sheet : sheets->items())
    floating += sheet->sceneOrigin && !sheet->freeCanvas;
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->name = QStringLiteral("Layer %1").arg(floating + 1);
  sheet->sceneOrigin = rect.topLeft();
  sheet->frameSize = rect.size();
  sheets->add(sheet);
  const int index = static_cast<int>(sheets->length()) - 1;
  a._activeCanvasSheetIdx(index);
  a._docActiveLayerIdx(0);
  a._selectedImageId(std::nullopt);
  a._selectedLayerBounds(std::nullopt);
  a._tool(DrawTool::pan);
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  _absorbLooseContentIntoFrame(rect, index);
  DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  return index;
}

void DesignScreenLayerFrames::_absorbLooseContentIntoFrame(const QRectF& rect, int sheetIndex) {
  CanvasStateAccessors a(s_);
  const auto& sheets = a._canvasSheets();
  if (sheetIndex < 0 || sheetIndex >= static_cast<int>(sheets->length())) return;
  const DesignCanvasSheetPtr frame = (*sheets)[static_cast<std::size_t>(sheetIndex)];
  const DesignLayerListPtr layers = a._sheetLayers(sheetIndex);
  if (layers->isEmpty()) layers->add(draftLayer(QStringLiteral("Layer 1")));
  const DesignLayerPtr content = draftLayer(DesignScreenLayersTyped::_nomeLibero(
      *layers, QStringLiteral("Layer"), static_cast<int>(layers->length()) + 1));
  layers->add(content);
  const int contentIndex = static_cast<int>(layers->length()) - 1;
  a._setSheetActiveLayerIndex(frame, contentIndex);
  a._docActiveLayerIdx(contentIndex);
  for (std::size_t i = 0; i < sheets->length(); ++i) {
    const DesignCanvasSheet& sheet = *(*sheets)[i];
    if (!sheet.freeCanvas || static_cast<int>(i) == sheetIndex) continue;
    _absorbFromSheet(rect, static_cast<int>(i), sheet.sceneOrigin.value_or(QPointF()), content);
    break;
  }
  const auto& map = a._motherZoneSheetIndices();
  const auto editor = map.find(WorkspaceMegaSection::editor);
  if (editor != map.end() && editor->second != sheetIndex && editor->second >= 0 &&
      editor->second < static_cast<int>(sheets->length())) {
    const QSizeF page = DesignScreenFloatingSheets(s_)._sheetContentPaintSize(editor->second);
    _absorbFromSheet(rect, editor->second,
                     DesignScreenFloatingSheets::_motherZoneCraftOrigin(WorkspaceMegaSection::editor),
                     content, QRectF(QPointF(0, 0), page));
  }
  if (DesignScreenLayersTyped::_layerHasAnyContent(*content)) {
    DesignScreenRaster(s_)._invalidateLayerCache(content->id);
    return;
  }
  if (layers->length() >= 2) layers->remove(content);
  if (layers->isEmpty()) layers->add(draftLayer(QStringLiteral("Layer 1")));
  a._setSheetActiveLayerIndex(frame, 0);
  a._docActiveLayerIdx(0);
}

void DesignScreenLayerFrames::_absorbFromSheet(const QRectF& rect, int source, QPointF sourceOrigin,
                                               const DesignLayerPtr& target, std::optional<QRectF> page) {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._sheetLayers(source);
  if (!layers) return;
  const DesignCanvasSheetPtr sheet = (*a._canvasSheets())[static_cast<std::size_t>(source)];
  const QRectF local = rect.translated(-sourceOrigin);
  const QPointF t = -local.topLeft();
  const QRectF grown = local.adjusted(-kLayerFrameStrokeMargin, -kLayerFrameStrokeMargin,
                                      kLayerFrameStrokeMargin, kLayerFrameStrokeMargin);
  for (const DesignLayerPtr& layer : std::vector<DesignLayerPtr>(layers->items())) {
    bool took = false;
    std::vector<DrawStrokePtr> kept;
    for (const DrawStrokePtr& stroke : layer->strokes) {
      const auto b = DesignScreenFloatingSheetOps::_strokePointsBounds(*stroke);
      const bool onPage = b && page && framesOverlap(*b, *page);
      // Sample bounds of a straight line have no width: the margin test is written open.
      const bool under = b && b->left() < grown.right() && b->right() > grown.left() &&
                         b->top() < grown.bottom() && b->bottom() > grown.top();
      if (b && !onPage && under) {
        target->strokes.push_back(movedStroke(*stroke, t));
        took = true;
      } else {
        kept.push_back(stroke);
      }
    }
    layer->strokes = std::move(kept);
    std::vector<ImageElementPtr> keptImages;
    for (const ImageElementPtr& image : layer->images) {
      const QRectF r = image->rect();
      if ((!page || !framesOverlap(r, *page)) && framesOverlap(r, local)) {
        image->position += t;
        target->images.push_back(image);
        took = true;
      } else {
        keptImages.push_back(image);
      }
    }
    layer->images = std::move(keptImages);
    if (!took) continue;
    DesignScreenRaster(s_)._invalidateLayerCache(layer->id);
    if (!sheet->freeCanvas && !DesignScreenLayersTyped::_layerHasAnyContent(*layer) &&
        layers->length() >= 2) {
      layers->remove(layer);
    }
  }
  if (sheet->freeCanvas) return;
  if (layers->isEmpty()) layers->add(draftLayer(QStringLiteral("Layer 1")));
  sheet->activeLayerIndex =
      std::clamp(sheet->activeLayerIndex, 0, std::max(static_cast<int>(layers->length()) - 1, 0));
}

}  // namespace orv::ui
