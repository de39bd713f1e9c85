#include "orv_canvas_ui/src/features/design/screen/design_screen_stroke_tuning_hud.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"

namespace orv::ui {

const NeedleStrokeLiveTuning& DesignScreenStrokeTuningHud::_activeLiveTuning() {
  if (!s_._needleTuningTable) return s_._needleLiveTuning;
  const TattooNeedlePreset preset =
      CanvasStateAccessors(s_)._useMachineInk() ? s_._machineSettings->needle : s_._penNeedlePreset;
  if (!s_._needleTuningTable->touches(preset)) return s_._needleLiveTuning;
  const QString key = QStringLiteral("sim:") + presetName(preset);
  auto found = s_._resolvedLiveTunings.find(key);
  if (found == s_._resolvedLiveTunings.end()) {
    const auto resolved = s_._needleTuningTable->resolve(s_._needleLiveTuning, preset);
    found = s_._resolvedLiveTunings.insert(key, resolved.value_or(s_._needleLiveTuning));
  }
  return found.value();
}

int DesignScreenStrokeTuningHud::_penNeedleCountFromSlider() const {
  const double t = std::clamp((s_._toolSession().value().penWidth - 0.8) / 11.2, 0.0, 1.0);
  return penCountForSlider(family(s_._penNeedlePreset), t);
}

double DesignScreenStrokeTuningHud::_effectiveMetalStampRadiusPx(const TattooMachineSettings& settings) {
  const NeedleStrokeLiveTuning& tuning = _activeLiveTuning();
  const double r = settings.stampBrushWidth() * std::clamp(tuning.stampWidthScale, 0.25, 3.0) *
                   std::clamp(tuning.radiusScale, 0.25, 3.0);
  // A NaN stays NaN, as the GPU side expects.
  return r < 0.9 ? 0.9 : r;
}

}  // namespace orv::ui
