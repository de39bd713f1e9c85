#pragma once

// The editor's typed history: every undoable edit that can be told as a command is kept as
// one, and the command log of the project's bundle follows the typed tail of the undo list
// 700 ms after the last change.

#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/canvas_command.h"
#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "platform/src/async.h"

namespace orv::ui {

class DesignScreenTypedHistory {
 public:
  static constexpr std::int64_t kLogDelayMicros = 700'000;

  explicit DesignScreenTypedHistory(DesignScreenState& state) : s_(state) {}

  // With typed history off the command is dropped and the two callbacks become a callback
  // step; the redo callback comes first.
  void _commitTyped(CanvasCommandPtr command, std::function<void()> redo, std::function<void()> undo,
                    std::optional<QString> layerId = std::nullopt);
  // A burst of changes gives one write, 700 ms after the last of them.
  void _scheduleHistoryLogWrite();
  QCoro::Task<void> _flushHistoryLog();
  // -1 on the mannequin canvas, else the active sheet.
  int _historySheetIndex() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
