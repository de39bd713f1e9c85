#pragma once

// The live stroke a machine or machine-sampler gesture starts with: the needle settings'
// colour, width, needles, skin and brush, without points yet.

#include <memory>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

namespace orv::ui {

inline DrawStrokePtr samplerLiveStroke(DesignScreenState& s, const TattooMachineSettings& settings) {
  const CanvasStateAccessors a(s);
  const bool penNeedle = !a._useMachineInk() && DesignScreenStrokeGesture(s)._toolUsesPenInk();
  auto live = std::make_shared<DrawStroke>();
  live->color = settings.color;
  live->width = a._larghezzaTrattoDelSampler(settings);
  live->aghi = a._aghiDelTratto();
  live->pelle = a._pelleDelTratto();
  live->agoPx = a._agoPxDelTratto();
  live->brushId =
      penNeedle ? DesignScreenSettingsBrushes(s)._penStrokeBrushId() : machineBrushId(settings.needle);
  live->smoothness = 0.04;
  live->pressureWidth = false;
  live->penSpeedOpacity = false;
  live->opacityScale = penNeedle ? 1.0 : settings.voltageOpacityScale();
  live->seed = s._timers().nowMicros() / 1000;
  return live;
}

}  // namespace orv::ui
