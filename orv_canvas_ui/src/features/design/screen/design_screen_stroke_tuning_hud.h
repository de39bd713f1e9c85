#pragma once

// The live needle tuning in force and the sizes derived from it.

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenStrokeTuningHud {
 public:
  explicit DesignScreenStrokeTuningHud(DesignScreenState& state) : s_(state) {}

  // The editor live tuning, or a loaded tuning table's resolution of it for the needle in
  // use, kept under "sim:" and the preset name once computed.
  const NeedleStrokeLiveTuning& _activeLiveTuning();
  // The pen's needle count from the pen width slider.
  int _penNeedleCountFromSlider() const;
  // The GPU stamp radius of a sampler stroke, at least 0.9.
  double _effectiveMetalStampRadiusPx(const TattooMachineSettings& settings);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
