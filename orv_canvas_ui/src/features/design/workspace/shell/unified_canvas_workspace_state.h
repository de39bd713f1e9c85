#pragma once

// The workspace's one owning state: which full-screen sections and popups are open, what
// is mounted, the project switcher, the back handler lent to the back controller and the
// memo of the built editor. The workspace's controllers work on it by reference.

#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/project/cambio_progetto_in_posto.h"
#include "orv_canvas_ui/src/features/design/workspace/project/canvas_subtree_memo.h"
#include "orv_canvas_ui/src/features/design/workspace/project/progetto_montato.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_stack_layer.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/haptics.h"
#include "platform/src/provider_container.h"

class QWidget;

namespace orv::ui {

// What the workspace is built with besides its container.
struct UnifiedCanvasWorkspaceOptions {
  // Frames and timers of the workspace and its editors; the container's frames and the
  // process's Qt timers when none.
  FrameScheduler* frames = nullptr;
  TimerService* timers = nullptr;
  // The device's touch feedback; none on desktops.
  Haptics* haptics = nullptr;
  // Runs on every editor the workspace mounts, once it has started.
  std::function<void(DesignScreen&)> editorMounted{};
};

struct UnifiedCanvasWorkspaceState {
  UnifiedCanvasWorkspaceState(ProviderContainer& container, UnifiedCanvasWorkspaceOptions options);

  bool _scuolaOpen = false;
  bool _manichinoOpen = false;
  bool _portfolioOpen = false;
  bool _fotoInstagramOpen = false;
  bool _editorSettingsOpen = false;
  bool _generalSettingsOpen = false;

  ValueNotifier<ProgettoMontato> _progettoMontato;
  std::unique_ptr<CambioProgettoInPosto> _cambioProgetto;
  std::shared_ptr<CanvasBackController> _backController;
  CanvasBackController::Handler _canvasBackHandler;
  CanvasSubtreeMemo<ProgettoMontato::Chiave, DesignScreen> _subtreeMemo;

  // Started without a design address waiting: in this studio always, so the workspace
  // opens on the portfolio with nothing mounted.
  bool _partitoDalPortfolio();
  bool fullscreenOpen() const {
    return _scuolaOpen || _manichinoOpen || _portfolioOpen || _fotoInstagramOpen;
  }
  WorkspaceStackFlags stackFlags();

  ProviderContainer& container;
  UnifiedCanvasWorkspaceOptions options;
  FrameScheduler& frames() const;
  TimerService& timers() const;
  Haptics& haptics() const;

  // Applies the flags to the stack: the workspace's rebuild.
  std::function<void()> setState;
  // The workspace widget, for notices, geometry and the back controller.
  QWidget* widget = nullptr;

  bool _mounted() const { return alive_.isAlive(); }
  AliveToken _aliveToken() const { return alive_.token(); }
  void _killAlive() { alive_.kill(); }

 private:
  std::optional<bool> partitoDalPortfolio_;
  AliveFlag alive_;
};

}  // namespace orv::ui
