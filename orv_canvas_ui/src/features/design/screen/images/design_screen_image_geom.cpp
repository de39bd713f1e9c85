#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_rail.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"
#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_selezione_sulla_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_scala_fine.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_spostamento.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"

namespace orv::ui {
namespace {

QTransform toTransform(const ViewMatrix& m) {
  return QTransform(m[0], m[1], m[4], m[5], m[12], m[13]);
}

ViewMatrix withTransform(ViewMatrix m, const QTransform& t) {
  m[0] = t.m11();
  m[1] = t.m12();
  m[4] = t.m21();
  m[5] = t.m22();
  m[12] = t.dx();
  m[13] = t.dy();
  return m;
}

// The view `from` moved on screen so that the point `focal` comes to `centre`, turned by
// `turn` radians and scaled by `ratio` about it. The depth axis scales with the plane, as
// a uniform scale of the view has it, so the view's scale reads the new zoom.
ViewMatrix viewAbout(const ViewMatrix& from, QPointF focal, QPointF centre, double turn, double ratio) {
  QTransform about;
  about.translate(centre.x(), centre.y());
  about.rotateRadians(turn);
  about.scale(ratio, ratio);
  about.translate(-focal.x(), -focal.y());
  ViewMatrix next = withTransform(from, toTransform(from) * about);
  next[10] = from[10] * ratio;
  return next;
}

}  // namespace

bool DesignScreenImageGeom::penDown() const {
  return std::any_of(s_._activePointerIds.begin(), s_._activePointerIds.end(),
                     [this](int id) { return s_._penPointerIds.contains(id); });
}

QPointF DesignScreenImageGeom::navigationCentre() const {
  const DesignScreenStroke stroke(s_);
  return penDown() ? stroke._centroidTouchPointers() : stroke._centroidActivePointers();
}

double DesignScreenImageGeom::navigationSpan() const {
  const DesignScreenStroke stroke(s_);
  std::vector<int> ids = penDown() ? stroke._touchOnlyActivePtrIds() : s_._activePointerIds;
  std::sort(ids.begin(), ids.end());
  if (ids.size() < 2) return 0.0;
  const auto a = s_._pointerViewportPositions.find(ids[0]);
  const auto b = s_._pointerViewportPositions.find(ids[1]);
  if (a == s_._pointerViewportPositions.end() || b == s_._pointerViewportPositions.end()) return 0.0;
  return std::hypot(a->second.x() - b->second.x(), a->second.y() - b->second.y());
}

std::optional<double> DesignScreenImageGeom::navigationAngle() const {
  const DesignScreenStroke stroke(s_);
  return penDown() ? stroke._computeTwoFingerAngleTouch() : stroke._computeTwoFingerAngle();
}

void DesignScreenImageGeom::_beginCanvasTwoFingerNavigation() {
  s_._twoFingerNavActive = true;
  s_._twoFingerFocal = navigationCentre();
  s_._twoFingerStartScale = navigationSpan();
  s_._twoFingerStartRotation = navigationAngle();
  s_._twoFingerStartView = s_._viewport().matrix();
}

void DesignScreenImageGeom::_applyCanvasTwoFingerTransform() {
  if (!s_._twoFingerNavActive || !s_._twoFingerFocal || !s_._twoFingerStartView) return;
  const QPointF focal = *s_._twoFingerFocal;
  const QPointF centre = navigationCentre();
  const double startSpan = s_._twoFingerStartScale.value_or(0.0);
  const double span = navigationSpan();
  const ViewMatrix& start = *s_._twoFingerStartView;
  const double startScale = std::hypot(start[0], start[1]);
  const double ratio =
      (startSpan > 1.0 && span > 1.0) ? clampViewScaleRatio(startScale, span / startSpan) : 1.0;
  const std::optional<double> angle = navigationAngle();
  const double turn = (angle && s_._twoFingerStartRotation) ? *angle - *s_._twoFingerStartRotation : 0.0;
  const ViewMatrix next = viewAbout(start, focal, centre, turn, ratio);
  if (next == s_._viewport().matrix()) return;
  s_._viewport().transformController().setValue(next);
  if (canvasPointerClusterMovedCanvas(s_._clusterStartView, next)) s_._clusterMovedView = true;
}

bool DesignScreenImageGeom::_zoomCanvasAbout(QPointF point, double ratio) {
  // A stroke, a drag or a pinch under way keeps the view it began with.
  if (!s_._activePointerIds.empty() || s_._twoFingerNavActive) return false;
  const ViewMatrix& view = s_._viewport().matrix();
  const double scale = std::hypot(view[0], view[1]);
  const ViewMatrix next = viewAbout(view, point, point, 0.0, clampViewScaleRatio(scale, ratio));
  if (next == view) return false;
  s_._viewport().transformController().setValue(next);
  return true;
}

bool DesignScreenImageGeom::_turnCanvasAbout(QPointF point, double radians) {
  if (!s_._activePointerIds.empty() || s_._twoFingerNavActive) return false;
  const ViewMatrix& view = s_._viewport().matrix();
  ViewMatrix next = viewAbout(view, point, point, radians, 1.0);
  applyRotationSnapCorrection(next, toTransform(next).inverted().map(point));
  if (next == view) return false;
  s_._viewport().transformController().setValue(next);
  return true;
}

void DesignScreenImageGeom::_endCanvasTwoFingerNavigation() {
  s_._twoFingerNavActive = false;
  s_._twoFingerFocal.reset();
  s_._twoFingerStartScale.reset();
  s_._twoFingerStartRotation.reset();
  s_._twoFingerStartView.reset();
}

void DesignScreenImageGeom::_clearRotationHud() {
  s_._rotationHudValue.reset();
  s_._rotationHudPosition.reset();
}

void DesignScreenImageGeom::_setLayerRotationHud(QPointF point, double angle) {
  if (!std::isfinite(angle)) return;
  s_._rotationHudValue = angle;
  s_._rotationHudPosition = point;
}

bool DesignScreenImageGeom::_onSelectedImageTransformPointerDown(const PointerEvent& event, QPointF p) {
  const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
  if (!image || image->locked) return false;
  const std::optional<HandleType> handle =
      hitTestHandle(*image, p, DesignScreenObjectSelect(s_)._misureManiglie());
  if (!handle) return false;
  s_._imageDragStart = p;
  s_._imageStartPosition = image->position;
  s_._imageStartSize = image->size;
  s_._imageStartRotation = image->rotation;
  s_._imageStartImageId = image->id;
  if (*handle == HandleType::body) {
    s_._pendingImagePressPointer = event.pointer;
    s_._pendingImagePressPoint = p;
    return true;
  }
  s_._pendingImagePressPointer.reset();
  s_._pendingImagePressPoint.reset();
  s_._layerDragHandle.reset();
  s_._layerDragStart.reset();
  s_._layerGestureStartBounds.reset();
  s_._imageHandle = handle;
  if (*handle == HandleType::rotate) {
    const QPointF d = p - image->rect().center();
    s_._imageStartPointerAngle = std::atan2(d.y(), d.x()) - std::numbers::pi / 2;
  }
  const bool corner = *handle == HandleType::topLeft || *handle == HandleType::topRight ||
                      *handle == HandleType::bottomLeft || *handle == HandleType::bottomRight;
  if (corner) s_._imageCornerResizePointer = event.pointer;
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  return true;
}

std::optional<DesignScreenImageGeom::Fingers> DesignScreenImageGeom::pinchFingers() const {
  std::vector<int> ids = s_._activePointerIds;
  std::sort(ids.begin(), ids.end());
  if (ids.size() < 2) return std::nullopt;
  const auto a = s_._pointerViewportPositions.find(ids[0]);
  const auto b = s_._pointerViewportPositions.find(ids[1]);
  if (a == s_._pointerViewportPositions.end() || b == s_._pointerViewportPositions.end()) return std::nullopt;
  bool invertible = false;
  const QTransform inverse = toTransform(s_._viewport().matrix()).inverted(&invertible);
  if (!invertible) return std::nullopt;
  const QPointF origin = DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
  const QPointF d = a->second - b->second;
  return Fingers{inverse.map(a->second) - origin, inverse.map(b->second) - origin, std::hypot(d.x(), d.y())};
}

bool DesignScreenImageGeom::beginPinch(QPointF centre, QSizeF size) {
  constexpr double kMinScreenSpan = 12;
  const std::optional<Fingers> f = pinchFingers();
  if (!f || f->screenSpan < kMinScreenSpan) return false;
  s_._objectPinchActive = true;
  s_._selectPinchActive = true;
  s_._twoFingerNavActive = false;
  s_._clusterPinchedObject = true;
  s_._clusterMovedView = true;
  const QPointF d = f->b - f->a;
  s_._pinchStartFingerDistance = std::hypot(d.x(), d.y());
  s_._pinchStartFocal = (f->a + f->b) / 2;
  s_._pinchStartFingerAngle = std::atan2(d.y(), d.x());
  s_._pinchStartObjectCenter = centre;
  s_._pinchStartObjectSize = size;
  s_._pinchStartSelectionAngle = CanvasStateAccessors(s_)._layerSelectionAngle();
  s_._imageHandle.reset();
  DesignScreenImageHelpers(s_)._clearSelectBodyPending();
  return true;
}

bool DesignScreenImageGeom::_tryStartTwoFingerImagePinch() {
  CanvasStateAccessors a(s_);
  const std::optional<Fingers> f = pinchFingers();
  const DesignLayerListPtr layers = a._docLayers();
  if (a._tool() != DrawTool::select || !f || !layers) return false;
  const QPointF centroid = (f->a + f->b) / 2;
  ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
  if (!image || !image->rect().contains(centroid)) image = hitTestImage(layers->items(), centroid);
  if (!image || image->locked) return false;
  if (a._selectedImageId() != image->id) {
    a._selectedImageId(image->id);
    a._selectedLayerBounds(std::nullopt);
    a._layerSelectionAngle(0);
    s_._layerDragHandle.reset();
  }
  s_._imageStartPosition = image->position;
  s_._imageStartSize = image->size;
  s_._imageStartRotation = image->rotation;
  s_._imageStartImageId = image->id;
  s_._imageCornerResizePointer.reset();
  return beginPinch(image->rect().center(), image->size);
}

bool DesignScreenImageGeom::_tryStartTwoFingerLayerBoundsPinch() {
  CanvasStateAccessors a(s_);
  DesignScreenObjectSelect object(s_);
  const std::optional<Fingers> f = pinchFingers();
  const DesignLayerListPtr layers = a._docLayers();
  if (a._tool() != DrawTool::select || a._selectedImageId() || !object._isObjectSelectWorkflow() || !f ||
      !layers)
    return false;
  const QPointF centroid = (f->a + f->b) / 2;
  if (hitTestImage(layers->items(), centroid)) return false;
  std::optional<QRectF> frame = a._selectedLayerBounds();
  if (!frame) {
    frame = object._computeActiveLayerBounds();
    if (!frame || !DesignScreenObjectSelect::_scenePointInsideLayerBounds(centroid, *frame, 0)) return false;
    a._layerSelectionAngle(0);
    a._selectedLayerBounds(frame);
  } else if (!DesignScreenObjectSelect::_scenePointInsideLayerBounds(centroid, *frame,
                                                                     a._layerSelectionAngle())) {
    return false;
  }
  if (!beginPinch(frame->center(), frame->size())) return false;
  DesignScreenMisuraSpostamento(s_)._gestoSuiLivelliInizia(*frame);
  return true;
}

bool DesignScreenImageGeom::_maybeStartTwoFingerLayerPinchOnMove() {
  if (s_._objectPinchActive || s_._twoFingerNavActive || s_._imageHandle) return false;
  if (s_._layerDragHandle) {
    const std::optional<Fingers> f = pinchFingers();
    const std::optional<QRectF>& frame = CanvasStateAccessors(s_)._selectedLayerBounds();
    if (!f || !frame ||
        !DesignScreenObjectSelect::_scenePointInsideLayerBounds(
            (f->a + f->b) / 2, *frame, CanvasStateAccessors(s_)._layerSelectionAngle()))
      return false;
    DesignScreenObjectSelect(s_)._freezeLayerDragForCanvasNav();
  }
  if (!_tryStartTwoFingerLayerBoundsPinch()) return false;
  _continueSelectPinch();
  return true;
}

bool DesignScreenImageGeom::_maybeStartTwoFingerImagePinchOnMove() {
  if (s_._objectPinchActive || s_._twoFingerNavActive) return false;
  if ((s_._imageHandle && *s_._imageHandle != HandleType::body) ||
      (s_._layerDragHandle && *s_._layerDragHandle != HandleType::body))
    return false;
  if (s_._layerDragHandle) DesignScreenObjectSelect(s_)._freezeLayerDragForCanvasNav();
  if (!_tryStartTwoFingerImagePinch()) return false;
  _continueSelectPinch();
  return true;
}

void DesignScreenImageGeom::_continueSelectPinch() {
  constexpr double kFingerTurnFollow = 0.5;
  const std::optional<Fingers> f = pinchFingers();
  if (!s_._objectPinchActive || !f || s_._pinchStartFingerDistance < 8) return;
  const QPointF d = f->b - f->a;
  const double scale = std::clamp(std::hypot(d.x(), d.y()) / s_._pinchStartFingerDistance, 0.06, 14.0);
  if (!std::isfinite(scale)) return;
  const QPointF mid = (f->a + f->b) / 2;
  const double turn = wrapToPi(std::atan2(d.y(), d.x()) - s_._pinchStartFingerAngle) * kFingerTurnFollow;
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage()) {
    continueImagePinch(*image, scale, mid, turn);
  } else {
    continueLayerPinch(scale, mid, turn);
  }
  DesignScreenBridgeRail(s_)._updateSelectionRailAnchor();
  DesignScreenScalaFine(s_)._scalaOsserva();
}

void DesignScreenImageGeom::continueLayerPinch(double scale, QPointF mid, double turn) {
  CanvasStateAccessors a(s_);
  DesignScreenObjectSelect object(s_);
  const QSizeF start = s_._pinchStartObjectSize;
  const QSizeF size(layerPinchSide(start.width(), scale), layerPinchSide(start.height(), scale));
  const QPointF centre = s_._pinchStartObjectCenter + (mid - s_._pinchStartFocal);
  const QRectF frame(centre - QPointF(size.width() / 2, size.height() / 2), size);
  DesignScreenMisuraSpostamento(s_)._gestoSuiLivelliMuove(frame);
  const double target = snapRotationRadians(s_._pinchStartSelectionAngle + turn);
  const double step = wrapToPi(target - a._layerSelectionAngle());
  const bool onGpu = object._gestoOggettoSuGpu() && s_._objectGestureActive;
  if (std::abs(step) > 1e-4) {
    s_._objectTransformChanged = true;
    if (!onGpu) {
      object._applyLayerRotation(step);
    } else if (object._layerHasGpuOverlay()) {
      object._applyLayerRotation(step, {.overlayOnly = true});
      s_._layerGestureOverlayRotation += step;
    }
  }
  a._layerSelectionAngle(target);
  _setLayerRotationHud(frame.center(), target);
  if (onGpu) {
    DesignScreenMetalDocument(s_)._metalSyncObjectTransform();
  } else if (s_._selectionAlreadyLifted) {
    DesignScreenSelezioneSullaGpu(s_)._spostaSelezioneSullaGpu();
  }
}

void DesignScreenImageGeom::continueImagePinch(ImageElement& image, double scale, QPointF mid, double turn) {
  const QSizeF start = s_._imageStartSize;
  if (!(start.width() > 0) || !(start.height() > 0)) return;
  const double lowest = std::max(20.0 / start.width(), 20.0 / start.height());
  const double highest = std::max(std::max(4096.0 / std::max(start.width(), start.height()), 1.0), lowest);
  const double s = std::clamp(scale, lowest, highest);
  const double rotation = snapRotationRadians(s_._imageStartRotation + turn);
  const QPointF centre = imagePinchCenterAroundFingers(mid, s_._pinchStartFocal, s_._pinchStartObjectCenter,
                                                       rotation - s_._imageStartRotation, s);
  image.size = start * s;
  image.position = centre - QPointF(image.size.width() / 2, image.size.height() / 2);
  image.rotation = rotation;
  _setLayerRotationHud(centre, rotation);
}

void DesignScreenImageGeom::_endSelectPinch() {
  if (!s_._objectPinchActive) return;
  s_._objectPinchActive = false;
  s_._selectPinchActive = false;
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage()) {
    DesignScreenLayersMgmt(s_)._commitImageTransformHistory(*image);
  } else if (CanvasStateAccessors(s_)._selectedLayerBounds()) {
    s_._layerGestureLastBounds.reset();
    DesignScreenObjectSelect(s_)._commitLayerBoundsGesture();
  }
  _clearRotationHud();
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
}

}  // namespace orv::ui
