#pragma once

// A canvas client on a recording host, with the in-process engine host routed in (or not)
// for the test's lifetime: what the brush bridge sends is read back from the host.

#include <gtest/gtest.h>

#include <memory>

#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui::testing {

class MetalBrushFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    hostRunning(true);
    controller->initialize(16, 16);
    host->calls.clear();
  }
  void TearDown() override { metal::MetalCanvasController::usaNativoInterno(nullptr); }

  void hostRunning(bool running) {
    metal::MetalCanvasController::usaNativoInterno(running ? processHost : nullptr);
  }
  const Json& sent() const { return host->last("setBrushConfig").arguments; }
  int uploads() const {
    int n = 0;
    for (const auto& c : host->calls) n += c.method == "setBrushTexture";
    return n;
  }

  std::shared_ptr<metal::testing::RecordingMessenger> processHost =
      std::make_shared<metal::testing::RecordingMessenger>();
  std::shared_ptr<metal::testing::RecordingMessenger> host =
      std::make_shared<metal::testing::RecordingMessenger>();
  std::shared_ptr<metal::MetalCanvasController> controller =
      std::make_shared<metal::MetalCanvasController>(host);
};

}  // namespace orv::ui::testing
