#include "orv_metal_canvas/src/metal_canvas_capability_set.h"

namespace orv::metal {

const MetalCanvasCapabilitySet& MetalCanvasCapabilitySet::empty() {
  static const MetalCanvasCapabilitySet none;
  return none;
}

std::string MetalCanvasCapabilitySet::toString() const {
  std::string out = "caps{";
  for (auto it = names_.begin(); it != names_.end(); ++it) out += (it == names_.begin() ? "" : ",") + *it;
  return out + "}";
}

}  // namespace orv::metal
