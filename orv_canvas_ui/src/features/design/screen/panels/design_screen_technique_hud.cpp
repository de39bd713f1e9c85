#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_technique_hud.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "platform/src/haptics.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kRepaintGapUs = 90'000;
constexpr std::int64_t kSecondBuzzUs = 90'000;

}  // namespace

void DesignScreenTechniqueHud::rebuild() {
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
}

const TattooMachineSettings& DesignScreenTechniqueHud::_techniqueSettings() const {
  const bool machine = CanvasStateAccessors(s_)._useMachineInk();
  const TattooMachineSettingsPtr& settings = machine ? s_._machineSettings : s_._penNeedleSettings;
  static const TattooMachineSettings fallback;
  return settings ? *settings : fallback;
}

double DesignScreenTechniqueHud::_techniqueHzNow() const {
  const double scale = DesignScreenStrokeTuningHud(s_)._activeLiveTuning().hzScale;
  return _techniqueSettings().cyclesPerSecond() * std::clamp(scale, 0.15, 3.0);
}

void DesignScreenTechniqueHud::_techniqueSample() {
  const double hz = _techniqueHzNow();
  const double spacingScale = DesignScreenStrokeTuningHud(s_)._activeLiveTuning().spacingScale;
  const double speed = s_._hudSpeed;
  const double spacing = hz <= 0.000001 ? 0.0 : speed / hz * std::clamp(spacingScale, 0.2, 3.0);
  const std::optional<QPointF>& at = s_._hudLastPosition;
  const std::int64_t now = s_._timers().nowMicros();
  s_._techniqueRecorder.sample(now, at ? std::optional(at->x()) : std::nullopt,
                               at ? std::optional(at->y()) : std::nullopt, s_._hudPressure, spacing, speed,
                               s_._hudTilt);
  if (s_._techniqueLastRepaint && now - *s_._techniqueLastRepaint <= kRepaintGapUs) return;
  s_._techniqueLastRepaint = now;
  if (s_._mounted()) rebuild();
}

TechniqueEval DesignScreenTechniqueHud::_techniqueCurrentEval() const {
  const TechniqueRecorder& r = s_._techniqueRecorder;
  const TattooMachineSettings& settings = _techniqueSettings();
  const double dot = std::max(0.5, baseDotRadius(settings.needle) * 2 * settings.diameterScale());
  TechniqueMeasures m;
  m.durationMs = r.durationMs();
  m.hasSamples = r.pressureCount > 0;
  m.meanSpacingPx = r.spacingCount > 0 ? r.spacingSum / r.spacingCount : 0;
  m.meanSpeed = r.speedCount > 0 ? r.speedSum / r.speedCount : 0;
  m.maxSpeed = r.speedMax;
  if (r.speedCount > 0 && m.meanSpeed >= 0.000001) {
    const double variance = std::max(0.0, r.speedSqSum / r.speedCount - m.meanSpeed * m.meanSpeed);
    m.speedCv = std::sqrt(variance) / m.meanSpeed;
  }
  m.meanPressure = r.pressureCount > 0 ? r.pressureSum / r.pressureCount : 0;
  m.minPressure = r.pressureCount > 0 ? r.pressureMin : 0;
  m.maxPressure = r.pressureMax;
  m.spacingPerDot = m.meanSpacingPx / dot;
  m.hz = _techniqueHzNow();
  m.voltage = settings.voltage;
  return evaluateTechnique(s_._technique, m);
}

void DesignScreenTechniqueHud::_techniqueOnStrokeEnd(const std::optional<MachineStrokeAnalysis>& analysis) {
  if (!CanvasStateAccessors(s_)._strokeTuningHudEnabled()) return;
  TechniqueRecorder& recorder = s_._techniqueRecorder;
  if (recorder.pressureCount == 0) {
    recorder.finishStroke(std::nullopt);
    return;
  }
  const TechniqueEval eval = _techniqueCurrentEval();
  recorder.finishStroke(eval);
  if (analysis && recorder.recording && !recorder.strokes.empty()) {
    // A score that is not a finite number counts as 0.
    const double score = std::isfinite(analysis->overallScore) ? analysis->overallScore : 0.0;
    recorder.strokes.back()["grade"] = gradeForScore(score).toStdString();
    recorder.strokes.back()["overallScore"] = score;
  }
  Haptics& haptics = s_._haptics();
  if (!eval.inEnvelope || eval.tooLight) {
    haptics.impact(HapticImpact::medium);
    s_._techniqueHapticTimer =
        s_._timers().oneShot(kSecondBuzzUs, [&haptics] { haptics.impact(HapticImpact::medium); });
  } else {
    haptics.impact(HapticImpact::light);
  }
  if (!s_._mounted()) return;
  s_._techniqueLastEval = eval;
  rebuild();
}

void DesignScreenTechniqueHud::_techniqueToggleRecord() {
  TechniqueRecorder& recorder = s_._techniqueRecorder;
  recorder.recording = !recorder.recording;
  s_._techniqueRecording = recorder.recording;
  rebuild();
}

}  // namespace orv::ui
