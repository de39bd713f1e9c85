#pragma once

// The geometry of the GPU canvas: its logical size and the device pixel ratio, the one
// place where logical pixels become the engine's native pixels. Immutable; a new one is
// made whenever the canvas area changes. The GPU window and the bake geometry extend it.

namespace orv::metal {

class MetalCanvasGeometry {
 public:
  // Sharper ink than the screen's own pixels would give.
  static constexpr double kQualityBoost = 1.3;

  MetalCanvasGeometry(double logicalWidth, double logicalHeight, double devicePixelRatio)
      : logicalWidth_(logicalWidth), logicalHeight_(logicalHeight), devicePixelRatio_(devicePixelRatio) {}
  virtual ~MetalCanvasGeometry() = default;

  double logicalWidth() const { return logicalWidth_; }
  double logicalHeight() const { return logicalHeight_; }
  double devicePixelRatio() const { return devicePixelRatio_; }
  // Native pixels per logical pixel: the pixel ratio with the quality boost, within
  // 2..3.25. A GPU window has a scale of its own.
  virtual double renderScale() const;

 private:
  double logicalWidth_;
  double logicalHeight_;
  double devicePixelRatio_;
};

}  // namespace orv::metal
