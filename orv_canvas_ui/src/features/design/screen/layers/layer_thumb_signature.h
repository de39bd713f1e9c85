#pragma once

#include <cstdint>

#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

// Changes when anything visible in the layer's thumbnail changes, so the thumbnail is
// redrawn only then. Strokes count only by number; images by the identity of their pixels,
// not their content. Stable within one run of the program.
std::uint64_t layerThumbContentSignature(const DesignLayer& layer);

}  // namespace orv::ui
