#pragma once

// An editor whose host talks to a back-end stand-in, on hand-driven timers: the set-up the AI
// job and result tests share. Each test names its clock and how its host reaches the stand-in.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/http_session.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui::testing {

class AiEditorTest : public ::testing::Test, public EditorStores {
 protected:
  using ApiOf = std::function<std::shared_ptr<CanvasApi>(standin::BackendStandin&)>;

  AiEditorTest(std::int64_t nowUs, const ApiOf& apiOf) : timers{nowUs} {
    CanvasHostConfig config;
    config.api = apiOf(backend);
    // Mesh tasks wait on the same hand-driven clock, without a documents folder.
    container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        canvasHostConfigProvider.overrideWithValue(config),
        aiMeshServicesProvider.overrideWith([this](ProviderRef& ref) {
          AiMeshServices mesh;
          mesh.api = ref.watch(canvasApiProvider);
          mesh.timers = &timers;
          mesh.prefs = [] { return nullptr; };
          mesh.documentsFolder = [] { return std::optional<std::filesystem::path>(); };
          return mesh;
        })});
  }
  ~AiEditorTest() override { HttpSession::closeIdleConnections(); }

  DesignScreenServices services() {
    DesignScreenServices services;
    services.timers = &timers;
    services.container = container.get();
    return services;
  }

  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}}};
  ManualTimerService timers;
  std::unique_ptr<ProviderContainer> container;
};

}  // namespace orv::ui::testing
