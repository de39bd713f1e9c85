#pragma once

// The pixels of one layer as read back from the GPU engine: the engine's own record.

#include "orv_design_core/src/gpu/motore/records/gpu_layer_pixels.h"

namespace orv::metal {

using GpuLayerPixels = orv::GpuLayerPixels;

}  // namespace orv::metal
