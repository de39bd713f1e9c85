#pragma once

// The editor's typed history: every undoable edit that can be told as a command is kept as
// one, the command log of the project's bundle follows the typed tail of the undo list
// 700 ms after the last change, and a project's log becomes its undo list again on load.

#include <filesystem>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_manager.h"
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

  // Reads the switch; until it has answered every step is a callback step.
  void _initTypedHistory();
  // Runs the entry's command backward or forward; a step that fails or throws is skipped
  // with a breadcrumb and every layer cache dropped, so the canvas shows the document.
  void _runTypedEntry(const CanvasHistEntry& entry, bool undo);
  CanvasCommandExecutor& _commandExecutor();
  // After a project was loaded: its command log becomes the typed tail of an empty undo
  // list, or is discarded when it cannot be read or no longer fits the sheets.
  QCoro::Task<void> _restorePersistedHistory();

  // The folder of the project's command log: the one set for the project, else the open
  // project's bundle folder; none for a project not stored as a bundle.
  std::optional<std::filesystem::path> _historyBundleFolder() const;

 private:
  bool switchOn() const;

  DesignScreenState& s_;
};

}  // namespace orv::ui
