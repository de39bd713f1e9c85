#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace_state.h"

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "platform/src/frame_scheduler_provider.h"

namespace orv::ui {

UnifiedCanvasWorkspaceState::UnifiedCanvasWorkspaceState(ProviderContainer& c,
                                                         UnifiedCanvasWorkspaceOptions o)
    : container(c), options(std::move(o)) {
  _progettoMontato.setValue(_partitoDalPortfolio() ? ProgettoMontato::nienteMontato() : ProgettoMontato{});
}

bool UnifiedCanvasWorkspaceState::_partitoDalPortfolio() {
  if (!partitoDalPortfolio_) partitoDalPortfolio_ = !container.read(pendingDesignUrlProvider).has_value();
  return *partitoDalPortfolio_;
}

WorkspaceStackFlags UnifiedCanvasWorkspaceState::stackFlags() {
  return {.scuolaOpen = _scuolaOpen,
          .manichinoOpen = _manichinoOpen,
          .portfolioOpen = _portfolioOpen,
          .fotoInstagramOpen = _fotoInstagramOpen,
          .editorSettingsOpen = _editorSettingsOpen,
          .generalSettingsOpen = _generalSettingsOpen,
          .liveCameraOpen = container.read(stencilLiveCameraProvider)};
}

FrameScheduler& UnifiedCanvasWorkspaceState::frames() const {
  if (options.frames) return *options.frames;
  return *container.read(frameSchedulerProvider);
}

TimerService& UnifiedCanvasWorkspaceState::timers() const {
  if (options.timers) return *options.timers;
  static QtTimerService qtTimers;
  return qtTimers;
}

Haptics& UnifiedCanvasWorkspaceState::haptics() const {
  if (options.haptics) return *options.haptics;
  static NoHaptics none;
  return none;
}

}  // namespace orv::ui
