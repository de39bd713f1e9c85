#pragma once

// The geometry of the GPU canvas: its logical size and the device pixel ratio, the one
// place where logical pixels become the engine's native pixels. Immutable; a new one is
// made whenever the canvas area changes. The GPU window and the bake geometry extend it.

namespace orv::metal {

class MetalCanvasGeometry {
 public:
  MetalCanvasGeometry(double logicalWidth, double logicalHeight, double devicePixelRatio)
      : logicalWidth_(logicalWidth), logicalHeight_(logicalHeight), devicePixelRatio_(devicePixelRatio) {}
  virtual ~MetalCanvasGeometry() = default;

  double logicalWidth() const { return logicalWidth_; }
  double logicalHeight() const { return logicalHeight_; }
  double devicePixelRatio() const { return devicePixelRatio_; }

 private:
  double logicalWidth_;
  double logicalHeight_;
  double devicePixelRatio_;
};

}  // namespace orv::metal
