#pragma once

// The settings of an engine brush besides its kind, colour and radius, with the values a
// brush that names none gets. The channel client remembers the last ones it sent.

#include <cstdint>
#include <optional>

#include "orv_metal_canvas/src/metal_canvas_types.h"

namespace orv::metal {

struct MetalBrushSettings {
  bool machineSimulation = false;
  int footprint = 0;
  double needleCount = 7;
  double clusterSpread = 0;
  double dotMicro = 0.24;
  double centerNeedle = 1;
  double edgeFade = 0;
  double pelle = 0;
  double anni = 0;
  MetalStampParams stamp;
  double opacityScale = 1;
  double wetMix = 0;
  bool penSpeedOpacity = false;
  // Native pixels of one sheet unit, the unit the pen's speed is measured in; sent with the
  // speed opacity only.
  double speedUnit = 1;
  std::optional<std::int64_t> seed;
  bool shapeMask = false;

  friend bool operator==(const MetalBrushSettings&, const MetalBrushSettings&) = default;
};

}  // namespace orv::metal
