#pragma once

// The smart bucket: a fill that first thickens the line art to close small gaps, floods
// inside it, then grows back to the lines.

#include <cstdint>
#include <vector>

#include "orv_design_core/src/gpu/motore/stamps/riempimento_gpu.h"

namespace orv {

MascheraRiempimento mascheraIntelligente(const std::vector<std::uint8_t>& pixels, int width, int height,
                                         int x, int y, int tolleranza, int chiudiBuchi = 0, int margine = 1);
// The mask dilated by a (2·radius + 1)-pixel square; a copy below radius 1.
MascheraRiempimento ingrossa(const MascheraRiempimento& mask, int width, int height, int radius);

}  // namespace orv
