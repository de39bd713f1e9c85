#pragma once

// The technique coach's model: the coached techniques with their target envelopes, the
// evaluation of a stroke against one, and the recorder of a demonstration, fed with live
// samples while a needle stroke is drawn.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// In this order; lesson files carry the value's name.
enum class TattooTechnique { linea, grattato, wipeShading, sfumato, riempimento };
inline constexpr int kTattooTechniqueCount = 5;

// The enum name, as lesson files write it ("wipeShading").
QString techniqueName(TattooTechnique technique);
// The label the editor shows ("Wipe shading").
QString techniqueLabel(TattooTechnique technique);

// Where a measured value lies against the technique's range; `na` when it has none.
enum class TechStatus { na, low, inside, high };

// Either bound may be absent; both are inclusive.
struct TechRange {
  std::optional<double> min;
  std::optional<double> max;

  // The target text: "120–700 px/s", "≥380 px/s", "≤1.1×", "—" without bounds.
  QString label(const QString& unit) const;
  // A bound with no decimals when it is whole, else with two.
  static QString _f(double x);
  // low below the min, high above the max, else inside.
  TechStatus status(double value) const;
};

// The value in percent, halves away from zero; a non-finite value counts as 0.
std::int64_t _pct(double x);

// The target of one technique.
struct TechniqueEnvelope {
  TechRange speed;
  std::optional<double> maxSpeedCv;
  TechRange pressure;
  std::optional<TechRange> pressureSwing;
  TechRange voltage;
  std::optional<TechRange> spacingPerDot;
  // A mean pressure below it makes the stroke too light.
  double minMeanPressure = 0;
};

const TechniqueEnvelope& techniqueEnvelope(TattooTechnique technique);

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

// What one stroke measured, in the order the evaluation takes it.
struct TechniqueMeasures {
  std::int64_t durationMs = 0;
  bool hasSamples = false;
  double meanPressure = 0;
  double meanSpeed = 0;
  double spacingPerDot = 0;
  double hz = 0;
  double maxPressure = 0;
  double maxSpeed = 0;
  double minPressure = 0;
  double meanSpacingPx = 0;
  double speedCv = 0;
  double voltage = 0;
};

TechniqueEval evaluateTechnique(TattooTechnique technique, const TechniqueMeasures& m);

// Owned by the editor for its whole life, never replaced. Keeps running sums so an
// evaluation never walks the samples; the sample maps exist only while recording.
struct TechniqueRecorder {
  // Made and destroyed in the source, so the states that hold one need only the JSON
  // forward header.
  TechniqueRecorder();
  ~TechniqueRecorder();
  TechniqueRecorder(const TechniqueRecorder&) = delete;
  TechniqueRecorder& operator=(const TechniqueRecorder&) = delete;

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

  // One live sample taken at nowUs (the screen's clock). The first sample of a stroke
  // counts its pressure only: it has no speed or spacing yet.
  void sample(std::int64_t nowUs, std::optional<double> x, std::optional<double> y, double pressure,
              double spacing, double speed, double tilt);
  // Closes the current stroke; while recording a stroke of two samples or more becomes an
  // entry of `strokes`.
  void finishStroke(const std::optional<TechniqueEval>& eval);
  // Forgets everything and stops recording.
  void resetAll();
  void _resetStroke();
  std::int64_t durationMs() const;
  // The count of `strokes`, for readers that hold the recorder without the JSON library.
  int strokeCount() const;
};

}  // namespace orv::ui
