#pragma once

// What travels on the engine channel.

#include "orv_design_core/src/gpu/motore/timbri_del_tratto.h"

namespace orv::metal {

// One pen sample in native pixels: the record the engine's stroke stamper takes, so the
// editor queues exactly what the engine reads.
using MetalPointerSample = orv::GpuPointerSample;

}  // namespace orv::metal
