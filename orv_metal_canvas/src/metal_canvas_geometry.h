#pragma once

// The geometry of the GPU canvas: its logical size and the device pixel ratio, the one
// place where logical pixels become the engine's native pixels. Immutable; a new one is
// made whenever the canvas area changes. The GPU window and the bake geometry extend it
// with a native scale of their own.

#include <QPointF>
#include <array>
#include <memory>

#include "orv_design_core/src/pen_input/pointer_event.h"
#include "orv_metal_canvas/src/metal_canvas_types.h"

namespace orv::metal {

// The radius factor for a native scale: the scale when finite and above 1, else 1.
double scalaDelRaggio(double nativeScale);

class MetalCanvasGeometry {
 public:
  // Sharper ink than the screen's own pixels would give.
  static constexpr double kQualityBoost = 1.3;
  static constexpr int kMaxNativeSide = 8192;
  // Native size changes smaller than this keep the canvas and scale its picture.
  static constexpr int kResizeStep = 32;

  MetalCanvasGeometry(double logicalWidth, double logicalHeight, double devicePixelRatio)
      : logicalWidth_(logicalWidth), logicalHeight_(logicalHeight), devicePixelRatio_(devicePixelRatio) {}
  virtual ~MetalCanvasGeometry() = default;

  double logicalWidth() const { return logicalWidth_; }
  double logicalHeight() const { return logicalHeight_; }
  double devicePixelRatio() const { return devicePixelRatio_; }
  // The pixel ratio with the quality boost, within 2..3.25.
  double renderScale() const;
  // Native pixels per logical pixel before rounding: renderScale for the plain canvas.
  virtual double scalaNativa() const { return renderScale(); }

  int nativeWidth() const;
  int nativeHeight() const;
  // The mean of the horizontal and vertical native factors.
  double nativeScale() const;
  double axisScaleX() const;
  double axisScaleY() const;

  // The point clamped into the canvas; unchanged while the in-process host is in use.
  QPointF limitaLogico(QPointF point) const;
  MetalPointerSample sampleFromLogical(QPointF point, const PointerEvent& event, double azimuth,
                                       double pressure, double tilt) const;
  MetalPointerSample sampleFromLogicalScalars(QPointF point, double pressure = 1, double tilt = 0,
                                              double azimuth = 0, double timestampSec = 0) const;
  // The logical affine (a, b, c, d, tx, ty) as a mapping of native points.
  virtual std::array<double, 6> logicalAffineToNative(double a, double b, double c, double d, double tx,
                                                      double ty) const;
  // True when either native side differs from the other geometry's by kResizeStep or more.
  bool needsNativeResize(const MetalCanvasGeometry& other) const;

 protected:
  // A GPU window covers part of a sheet: its points are not clamped to the canvas and its
  // axis factors use the logical sides as they are.
  virtual bool copreUnaFinestra() const { return false; }

 private:
  QPointF nativePoint(QPointF logical) const;
  double sideForFactor(double side) const;

  double logicalWidth_;
  double logicalHeight_;
  double devicePixelRatio_;
};

using MetalCanvasGeometryPtr = std::shared_ptr<const MetalCanvasGeometry>;

// The geometry to keep when the canvas area becomes `next`: `next` when it needs a native
// resize against `current`, else `current`, whose canvas is then scaled into the new area.
MetalCanvasGeometryPtr seguiMisura(const MetalCanvasGeometryPtr& current, const MetalCanvasGeometryPtr& next);

}  // namespace orv::metal
