#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_needle_picker.h"

#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simulation.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "platform/src/async.h"

namespace orv::ui {

NeedlePickerStrings DesignScreenNeedlePicker::_needlePickerStrings() {
  const std::shared_ptr<const S> t = S::current();
  return {.title = t->t(QStringLiteral("design.machine_pick_needle")),
          .liner = t->t(QStringLiteral("design.needle_cat_liner")),
          .shader = t->t(QStringLiteral("design.needle_cat_shader")),
          .roundMagnum = t->t(QStringLiteral("design.needle_cat_rm")),
          .magnum = t->t(QStringLiteral("design.needle_cat_mg")),
          .flat = t->t(QStringLiteral("design.needle_cat_flat")),
          .close = t->t(QStringLiteral("common.close"))};
}

TattooNeedlePreset DesignScreenNeedlePicker::_machineNeedle() const {
  return s_._machineSettings ? s_._machineSettings->needle : s_._penNeedlePreset;
}

void DesignScreenNeedlePicker::_openNeedlePicker() {
  if (!s_._mounted() || !s_._screenWidget) return;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  showNeedlePickerBar(
      s_._screenWidget, _machineNeedle(),
      [state, alive](TattooNeedlePreset preset) {
        if (!alive.isAlive()) return;
        startUnawaited(u"ZR Design: ", DesignScreenNeedlePicker(*state)._applyMachineNeedle(preset));
      },
      _needlePickerStrings());
}

QCoro::Task<void> DesignScreenNeedlePicker::_applyMachineNeedle(TattooNeedlePreset preset) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  if (!state._machineSettings) state._machineSettings = std::make_shared<TattooMachineSettings>();
  state._machineSettings->needle = preset;
  co_await DesignBrushFactory::ensureMachineTipBrush(preset);
  if (!alive.isAlive()) co_return;
  state._overlayRepaintTick.setValue(state._overlayRepaintTick.value() + 1);
  DesignScreenSimulation(state)._syncSimulationBridge();
}

}  // namespace orv::ui
