#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"

#include "orv_canvas_ui/src/features/design/screen/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_typed_history.h"
#include "orv_design_core/src/stylus_input_profile.h"

namespace orv::ui {

void DesignScreenLayersMgmt::_commitHistory(std::function<void()> undo, std::function<void()> redo,
                                            std::optional<QString> layerId) {
  s_._history.commit(std::move(undo), std::move(redo), std::move(layerId));
  DesignScreenTypedHistory(s_)._scheduleHistoryLogWrite();
}

void DesignScreenLayersMgmt::_undoLast() {
  step(true);
}

void DesignScreenLayersMgmt::_redoLast() {
  step(false);
}

void DesignScreenLayersMgmt::step(bool undo) {
  const std::optional<CanvasHistEntry> entry = undo ? s_._history.undo() : s_._history.redo();
  if (!entry) return;
  if (entry->command) {
    CanvasCommandExecutor& executor = DesignScreenCommandHost::executorOf(s_);
    if (undo) {
      executor.revert(*entry->command);
    } else {
      executor.apply(*entry->command);
    }
  }
  DesignScreenCommandHost host(s_);
  applyHistoryCacheScope(
      *entry, [&] { host.invalidateAllLayers(); },
      [&](const QString& id) { host.invalidateLayer(id, true); });
  DesignScreenTypedHistory(s_)._scheduleHistoryLogWrite();
}

double DesignScreenLayersMgmt::_pointerPressure(const PointerEvent& event) const {
  if (!s_._pressureOn) return 1.0;
  return strokePressure01(event.kind, StylusInputProfile::microsoftSurface, s_._stylusPressureGain,
                          event.pressureMax, event.pressure);
}

double DesignScreenLayersMgmt::_pointerTilt01(const PointerEvent& event) const {
  return strokeTilt01(event.kind, StylusInputProfile::microsoftSurface, 1.0, event.tilt);
}

}  // namespace orv::ui
