#pragma once

// The technique coach's model: the coached techniques and the recorder of a
// demonstration, fed with live samples while a needle stroke is drawn.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/src/json.h"

namespace orv::ui {

// In this order; lesson files carry the value's name.
enum class TattooTechnique { linea, grattato, wipeShading, sfumato, riempimento };

// Where a measured value lies against the technique's range; `na` when it has none.
enum class TechStatus { na, low, inside, high };

// One line of an evaluation, as the HUD shows it.
struct TechMetric {
  QString label;
  // The measured value and the envelope, as texts.
  QString value;
  QString target;
  TechStatus status = TechStatus::na;
  // Takes part in the in-envelope verdict.
  bool counts = false;
};

// A recorded gesture against a technique's envelope.
struct TechniqueEval {
  // Seven lines in a fixed order.
  std::vector<TechMetric> metrics;
  bool inEnvelope = false;
  bool tooLight = false;
  // The stroke has at least one pressure sample.
  bool hasSamples = false;
};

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
