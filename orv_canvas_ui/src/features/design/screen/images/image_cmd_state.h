#pragma once

// What the editor keeps of its image-history blob writes: the chain that ends when the last
// queued write has, and the commands whose blob could not be written, so the command log
// never names pixels that are not in the bundle.

#include <QFuture>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"

namespace orv::ui {

class DesignScreenState;

struct ImageCmdState {
  // Finishes once every write queued so far has ended and its outcome is recorded.
  std::optional<QFuture<void>> writeChain;
  // Grows by one per queued write: a chain that changed while it was awaited.
  int writesQueued = 0;
  std::vector<CanvasCommandPtr> failedCommands;

  bool failed(const CanvasCommand* command) const;
  // `tail` (oldest first) without the newest failed command and everything older than it.
  std::vector<CanvasCommandPtr> persistableTail(const std::vector<CanvasCommandPtr>& tail) const;

  // The editor's own (an editor side record).
  static std::shared_ptr<ImageCmdState> of(const DesignScreenState& state);
};

}  // namespace orv::ui
