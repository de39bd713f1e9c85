#include "orv_canvas_ui/src/features/design/screen/design_screen_image_geom.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"
#include "orv_canvas_ui/src/features/design/pointers/pointer_geometry.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_stroke.h"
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
  QTransform about;
  about.translate(centre.x(), centre.y());
  about.rotateRadians(turn);
  about.scale(ratio, ratio);
  about.translate(-focal.x(), -focal.y());
  const ViewMatrix next = withTransform(start, toTransform(start) * about);
  if (next == s_._viewport().matrix()) return;
  s_._viewport().transformController().setValue(next);
  if (canvasPointerClusterMovedCanvas(s_._clusterStartView, next)) s_._clusterMovedView = true;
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

}  // namespace orv::ui
