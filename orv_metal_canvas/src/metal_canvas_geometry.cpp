#include "orv_metal_canvas/src/metal_canvas_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::metal {

namespace {
int nativeSide(double logicalSide, double scale) {
  const double n = std::round(logicalSide * scale);
  if (!(n >= 1)) return 1;
  return static_cast<int>(std::min(n, double(MetalCanvasGeometry::kMaxNativeSide)));
}
}  // namespace

double scalaDelRaggio(double nativeScale) {
  return std::isfinite(nativeScale) && nativeScale > 1 ? nativeScale : 1;
}

double MetalCanvasGeometry::renderScale() const {
  // A screen that reports no usable ratio is treated as a plain one, not as a 1 x 1 canvas.
  const double ratio = std::isfinite(devicePixelRatio_) ? devicePixelRatio_ : 1.0;
  return std::clamp(std::clamp(ratio, 1.0, 4.0) * kQualityBoost, 2.0, 3.25);
}

int MetalCanvasGeometry::nativeWidth() const {
  return nativeSide(logicalWidth_, scalaNativa());
}

int MetalCanvasGeometry::nativeHeight() const {
  return nativeSide(logicalHeight_, scalaNativa());
}

double MetalCanvasGeometry::sideForFactor(double side) const {
  return copreUnaFinestra() ? side : std::clamp(side, 1.0, double(kMaxNativeSide));
}

double MetalCanvasGeometry::axisScaleX() const {
  return nativeWidth() / sideForFactor(logicalWidth_);
}

double MetalCanvasGeometry::axisScaleY() const {
  return nativeHeight() / sideForFactor(logicalHeight_);
}

double MetalCanvasGeometry::nativeScale() const {
  return (axisScaleX() + axisScaleY()) / 2;
}

QPointF MetalCanvasGeometry::limitaLogico(QPointF point) const {
  if (MetalCanvasController::nativoInterno()) return point;
  return {std::clamp(point.x(), 0.0, std::clamp(logicalWidth_, 1.0, double(kMaxNativeSide))),
          std::clamp(point.y(), 0.0, std::clamp(logicalHeight_, 1.0, double(kMaxNativeSide)))};
}

QPointF MetalCanvasGeometry::nativePoint(QPointF logical) const {
  const QPointF p = copreUnaFinestra() ? logical : limitaLogico(logical);
  return {p.x() * axisScaleX(), p.y() * axisScaleY()};
}

MetalPointerSample MetalCanvasGeometry::sampleFromLogical(QPointF point, const PointerEvent& event,
                                                          double azimuth, double pressure,
                                                          double tilt) const {
  const QPointF p = nativePoint(point);
  return MetalPointerSample{p.x(),
                            p.y(),
                            std::clamp(pressure, 0.2, 1.0),
                            std::clamp(tilt, 0.0, 1.0),
                            std::isfinite(azimuth) ? azimuth : 0.0,
                            double(event.timeStampUs) / 1'000'000};
}

MetalPointerSample MetalCanvasGeometry::sampleFromLogicalScalars(QPointF point, double pressure, double tilt,
                                                                 double azimuth, double timestampSec) const {
  const QPointF p = nativePoint(point);
  const double given = std::clamp(pressure, 0.0, 1.0);
  // A replayed or synthetic sample without pressure draws at a firm, not a faint, weight.
  const double firm = given < 0.01 ? 0.85 : std::clamp(given, 0.2, 1.0);
  return MetalPointerSample{p.x(), p.y(), firm, std::clamp(tilt, 0.0, 1.0), azimuth, timestampSec};
}

std::array<double, 6> MetalCanvasGeometry::logicalAffineToNative(double a, double b, double c, double d,
                                                                 double tx, double ty) const {
  const double sx = axisScaleX();
  const double sy = axisScaleY();
  return {a, b * sy / sx, c * sx / sy, d, tx * sx, ty * sy};
}

bool MetalCanvasGeometry::needsNativeResize(const MetalCanvasGeometry& other) const {
  return std::abs(nativeWidth() - other.nativeWidth()) >= kResizeStep ||
         std::abs(nativeHeight() - other.nativeHeight()) >= kResizeStep;
}

MetalCanvasGeometryPtr seguiMisura(const MetalCanvasGeometryPtr& current,
                                   const MetalCanvasGeometryPtr& next) {
  if (!current) return next;
  return next && next->needsNativeResize(*current) ? next : current;
}

}  // namespace orv::metal
