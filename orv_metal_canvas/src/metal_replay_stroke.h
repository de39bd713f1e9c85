#pragma once

// One stroke of a replay batch: its brush, its recorded samples and, for the in-process
// engine, what it carries beyond them (seed origin, re-posed live samples, wet mix, the
// inside-the-line flag, its zone in flat-number form and the pen's speed opacity).

#include <QPointF>
#include <optional>
#include <vector>

#include "orv_metal_canvas/src/metal_canvas_types.h"
#include "orv_metal_canvas/src/metal_replay_brush_config.h"

namespace orv::metal {

struct MetalReplayStroke {
  MetalReplayBrushConfig config;
  std::vector<MetalPointerSample> samples;
  // Native pixels.
  std::optional<QPointF> seedOrigin;
  std::optional<std::vector<MetalPointerSample>> liveSamples;
  std::optional<QPointF> liveOffset;
  double wetMix = 0;
  bool insideLine = false;
  // The pen's speed opacity: 0 for none, else the native pixels of one sheet unit.
  double speedUnit = 0;
  // The native pixels of a sheet unit for a pen's grain; 0 for other brushes.
  double grainUnit = 0;
  std::optional<std::vector<float>> zoneNumbers;
};

}  // namespace orv::metal
