#pragma once

// The technique coach's model: the coached techniques and the recorder of a
// demonstration, fed with live samples while a needle stroke is drawn.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/src/json.h"

namespace orv::ui {

// In this order; lesson files carry the value's name.
enum class TattooTechnique { linea, grattato, wipeShading, sfumato, riempimento };

// Owned by the editor for its whole life, never replaced.
struct TechniqueRecorder {
  bool recording = false;
  // The demonstration's strokes, each a lesson stroke entry.
  std::vector<Json> strokes;
  // The current stroke's samples, kept only while recording.
  std::vector<Json> samples;
  // Microseconds since the epoch of the current stroke's first and latest sample.
  std::optional<std::int64_t> startedAt;
  std::optional<std::int64_t> lastAt;
  double speedSum = 0;
  double speedSqSum = 0;
  double speedMax = 0;
  double pressureSum = 0;
  double pressureMin = 1;
  double pressureMax = 0;
  double spacingSum = 0;
  std::int64_t speedCount = 0;
  std::int64_t pressureCount = 0;
  std::int64_t spacingCount = 0;
};

}  // namespace orv::ui
