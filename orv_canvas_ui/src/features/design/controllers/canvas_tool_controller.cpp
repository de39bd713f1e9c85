#include "orv_canvas_ui/src/features/design/controllers/canvas_tool_controller.h"

namespace orv::ui {

NeedleStrokeLiveTuning editorInitialLiveTuning() {
  NeedleStrokeLiveTuning t;
  t.hzScale = 2.9;
  t.spacingScale = 1;
  t.spacingMinPx = 0.12;
  t.spacingMaxPxPen = 11;
  t.spacingMaxPxSim = 12;
  t.jitterScale = 1;
  t.radiusScale = 1;
  t.opacityScale = 1;
  t.spreadScale = 1;
  t.stampWidthScale = 0.45;
  t.speedFadeStrength = 0;
  t.slowBoostStrength = 1;
  t.pressureRadiusBlend = 1;
  t.jitterEnabled = true;
  t.speedFadeEnabled = false;
  t.slowBoostEnabled = false;
  t.inkSatDecayScale = 1;
  t.pressureOpacityBlend = 0.85;
  t.stampAngleJitter = 0;
  t.edgeAccumFade = 0.5;
  t.skinBleed = 0;
  return t;
}

void CanvasToolController::_disposeFields() {
  _techniqueNote.dispose();
  _techniqueLessonStatus.dispose();
  _techniqueHapticTimer.cancel();
  _passiveSheetRepaintTick.dispose();
  _strokeTuningHudPoll.cancel();
  if (_eraserLiveFlush) _eraserLiveFlush->cancel();
}

}  // namespace orv::ui
