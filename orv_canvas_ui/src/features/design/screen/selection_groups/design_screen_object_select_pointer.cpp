#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select_pointer.h"

#include <QPolygonF>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_spostamento.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"
#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"

namespace orv::ui {
namespace {}  // namespace

bool DesignScreenObjectSelectPointer::_handleObjectSelectPointerDown(const PointerEvent& event, QPointF p) {
  const QPointF workspace = p + DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
  // A panel waiting for a tapped image takes the press.
  if (DesignScreenComponi(s_)._toccoPerAttesa(workspace)) return true;
  if (selectedImagePress(event, p)) return true;
  if (rasterTapPress(event, p)) return true;
  if (marqueePress(event, p, workspace)) return true;
  if (textPress(event, p)) return true;
  DesignScreenImageHelpers(s_)._clearRasterTapTracking();
  if (layerFramePress(p)) return true;
  nothingPressed(event, p);
  return true;
}

bool DesignScreenObjectSelectPointer::selectedImagePress(const PointerEvent& event, QPointF p) {
  const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
  if (!image || image->locked) return false;
  const std::optional<HandleType> handle =
      hitTestHandle(*image, p, DesignScreenObjectSelect(s_)._misureManiglie());
  DesignScreenImageGeom geom(s_);
  if (handle && *handle != HandleType::body) return geom._onSelectedImageTransformPointerDown(event, p);
  s_._imageDragStart = p;
  s_._imageStartPosition = image->position;
  s_._imageStartSize = image->size;
  s_._imageStartRotation = image->rotation;
  s_._imageStartImageId = image->id;
  const std::vector<QPointF> corners = angoliImmagine(*image);
  const QRectF upright = QPolygonF(QList<QPointF>(corners.begin(), corners.end())).boundingRect();
  if (!handle && !upright.contains(p)) {
    // Beside the image: a drag still moves it, a tap lets it go.
    s_._imageHandle.reset();
    s_._pendingImagePressPointer = event.pointer;
    s_._pendingImagePressPoint = p;
    pointerTrace(s_, "select.image_outside_pan_down", {{"ptr", event.pointer}});
    return true;
  }
  DesignScreenImageHelpers(s_)._clearSelectBodyPending();
  s_._layerDragHandle.reset();
  s_._layerDragStart.reset();
  s_._layerGestureStartBounds.reset();
  s_._imageHandle = HandleType::body;
  pointerTrace(s_, "select.image_body_down", {{"immediate", true}});
  return true;
}

// In the clone, magic wand and mask modes a press on an image with pixels is the raster
// edit's: the clone stamp's tap sets the source and its drag stamps; a tap of the wand runs
// it (a new wand first drops the last one's contour and region), a tap of the mask applies
// the region.
bool DesignScreenObjectSelectPointer::rasterTapPress(const PointerEvent& event, QPointF p) {
  const CanvasStateAccessors a(s_);
  const SelectionRasterMode mode = a._selectionRasterMode();
  if (mode != SelectionRasterMode::clone && mode != SelectionRasterMode::magicWand &&
      mode != SelectionRasterMode::mask)
    return false;
  if (mode == SelectionRasterMode::magicWand) {
    if (s_._contourClosed) DesignScreenImageHelpers(s_)._clearContour();
    s_._floodPreviewMask.clear();
    s_._floodPreviewImageId.reset();
  }
  const DesignLayerListPtr layers = a._docLayers();
  const ImageElementPtr hit = layers ? hitTestImage(layers->items(), p) : nullptr;
  if (!hit || !hit->image) return false;
  s_._rasterTapPointer = event.pointer;
  s_._rasterTapPoint = p;
  s_._rasterTapImageId = hit->id;
  return true;
}

// A press on a text, outside a shown frame, may become a tap that opens it.
bool DesignScreenObjectSelectPointer::textPress(const PointerEvent& event, QPointF p) {
  const CanvasStateAccessors a(s_);
  const std::optional<QRectF>& frame = a._selectedLayerBounds();
  if (s_._selezioneRett && frame &&
      DesignScreenObjectSelect::_scenePointInsideLayerBounds(p, *frame, a._layerSelectionAngle()))
    return false;
  const TextElementPtr text = DesignScreenUtils(s_)._hitTestTextTopmost(p);
  if (!text) return false;
  s_._textTapDownScene = p;
  s_._tapTarget = text->id;
  s_._tapPointer = event.pointer;
  return true;
}

bool DesignScreenObjectSelectPointer::marqueePress(const PointerEvent& event, QPointF p, QPointF workspace) {
  const CanvasStateAccessors a(s_);
  const SelectionRasterMode mode = a._selectionRasterMode();
  if (mode != SelectionRasterMode::rectangle && mode != SelectionRasterMode::none &&
      mode != SelectionRasterMode::magicWand)
    return false;
  const bool frameShown = !a._selectedImageId() && a._selectedLayerBounds();
  if (frameShown && s_._zonaDellaSelezione.modo() == ModoZona::nuova) return false;
  if (s_._activePointerIds.size() != 1 || a._selectedImageId()) return false;
  DesignScreenSelezioneRettangolo(s_)._iniziaRettangolo(event, p);
  s_._marqueeTap = workspace;
  return true;
}

bool DesignScreenObjectSelectPointer::layerFramePress(QPointF p) {
  CanvasStateAccessors a(s_);
  DesignScreenObjectSelect object(s_);
  const std::optional<QRectF> active = object._computeActiveLayerBounds();
  const std::optional<QRectF> frame = a._selectedLayerBounds() ? a._selectedLayerBounds() : active;
  const double angle = a._layerSelectionAngle();
  if (frame) {
    std::optional<HandleType> handle =
        DesignScreenObjectSelect::_hitTestLayerBoundsHandle(*frame, p, object._misureManiglie(), angle);
    if (!handle && DesignScreenObjectSelect::_scenePointInsideLayerBounds(p, *frame, angle))
      handle = HandleType::body;
    if (handle) {
      takeFrame(*frame, *handle, p);
      return true;
    }
  }
  if (active && DesignScreenObjectSelect::_scenePointInsideLayerBounds(p, *active, angle)) {
    a._selectedLayerBounds(active);
    bump(*s_._canvasRepaintTick);
    return true;
  }
  return false;
}

void DesignScreenObjectSelectPointer::nothingPressed(const PointerEvent& event, QPointF p) {
  CanvasStateAccessors a(s_);
  const std::optional<QRectF> selected = a._selectedLayerBounds();
  const std::optional<QRectF> frame =
      selected ? selected : DesignScreenObjectSelect(s_)._computeActiveLayerBounds();
  const bool outside =
      frame && !DesignScreenObjectSelect::_scenePointInsideLayerBounds(p, *frame, a._layerSelectionAngle());
  if (!frame || (!selected && outside)) {
    a._selectedLayerBounds(std::nullopt);
    s_._layerDragHandle.reset();
    a._layerSelectionAngle(0);
    a._tool(DrawTool::pan);
    DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
    return;
  }
  if (outside) {
    // A drag from beside the frame still moves it; a tap there lets it go.
    s_._pendingLayerPressPointer = event.pointer;
    s_._pendingLayerPressPoint = p;
    s_._pendingLayerPressBounds = frame;
    return;
  }
  takeFrame(*frame, HandleType::body, p);
}

void DesignScreenObjectSelectPointer::takeFrame(const QRectF& frame, HandleType handle, QPointF p) {
  CanvasStateAccessors a(s_);
  a._selectedLayerBounds(frame);
  s_._layerDragHandle = handle;
  s_._layerDragStart = p;
  if (handle == HandleType::rotate) {
    const QPointF d = p - frame.center();
    s_._rotateHandleGrabAngle = std::atan2(d.y(), d.x()) - std::numbers::pi / 2;
    s_._rotateStartSelectionAngle = a._layerSelectionAngle();
  }
  DesignScreenMisuraSpostamento(s_)._gestoSuiLivelliInizia(frame);
  bump(*s_._canvasRepaintTick);
}

}  // namespace orv::ui
