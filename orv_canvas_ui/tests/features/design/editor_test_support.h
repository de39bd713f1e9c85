#pragma once

// Helpers for tests of the editor screen state.

#include <memory>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/provider_container.h"
#include "platform/testing/test_support.h"

namespace orv::ui {

// The engine channel routed in process for one test, as the engine's start-up does.
struct InProcessEngine {
  InProcessEngine() { metal::MetalCanvasController::usaNativoInterno(std::make_shared<NativoMotoreUnico>()); }
  ~InProcessEngine() { metal::MetalCanvasController::usaNativoInterno(nullptr); }
  InProcessEngine(const InProcessEngine&) = delete;
  InProcessEngine& operator=(const InProcessEngine&) = delete;
};

// The engine installed and this screen's GPU canvas client made with its canvas created, as
// the start-up and the engine view do.
inline void giveGpuClient(DesignScreenState& state) {
  state._metalCanvas =
      std::make_shared<metal::MetalCanvasController>(std::make_shared<metal::testing::RecordingMessenger>());
  state._metalCanvas->initialize(4, 4);
}

// An application container of the editor's and the workspace's providers, its preference
// store in memory.
struct AppContainer {
  explicit AppContainer(CanvasHostConfig host = {})
      : container{{frameSchedulerProvider.overrideWithValue(&frames),
                   canvasHostConfigProvider.overrideWithValue(std::move(host)),
                   preferencesProvider.overrideWithValue(std::shared_ptr<Preferences>(preferences)),
                   libraryDataRootProvider.overrideWithValue(dataRoot.path())}} {}

  // Where the library keeps its folders, never the user's own.
  ::orv::testing::TempDir dataRoot;
  ManualFrameScheduler frames;
  std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
  ProviderContainer container;
};

}  // namespace orv::ui
