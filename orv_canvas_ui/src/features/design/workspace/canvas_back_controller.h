#pragma once

// The one coordinator of back and escape for the workspace: overlays that registered
// themselves close newest first.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/src/provider_container.h"

namespace orv::ui {

class CanvasBackController {
 public:
  using Step = std::function<void()>;

  CanvasBackController() = default;
  CanvasBackController(const CanvasBackController&) = delete;
  CanvasBackController& operator=(const CanvasBackController&) = delete;

  // Appends an overlay with its close step; the answer removes exactly that entry.
  Step registerOverlay(Step onBack);
  // Removes the newest overlay and runs its close step; false when there is none.
  bool _closeTopOverlay();

 private:
  struct VoceOverlay {
    std::uint64_t id;
    Step onBack;
  };
  std::vector<VoceOverlay> overlays_;
  std::uint64_t nextId_ = 1;
  // Removers may outlive the controller.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Depends on the host configuration.
extern const Provider<std::shared_ptr<CanvasBackController>> canvasBackControllerProvider;

}  // namespace orv::ui
