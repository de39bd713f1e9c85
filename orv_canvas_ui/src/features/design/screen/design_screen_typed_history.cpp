#include "orv_canvas_ui/src/features/design/screen/design_screen_typed_history.h"

#include "orv_canvas_ui/src/features/design/canvas_history_store.h"
#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_cronologia.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"
#include "platform/src/atomic_write_queue.h"
#include "platform/src/logger.h"

namespace orv::ui {

void DesignScreenTypedHistory::_commitTyped(CanvasCommandPtr command, std::function<void()> redo,
                                            std::function<void()> undo, std::optional<QString> layerId) {
  if (!s_._typedHistoryOn) {
    DesignScreenLayersMgmt(s_)._commitHistory(std::move(undo), std::move(redo), std::move(layerId));
    return;
  }
  DesignScreenCronologia(s_)._aggiornaPassiTenuti();
  s_._history.commitCommand(std::move(command), std::move(layerId));
  _scheduleHistoryLogWrite();
}

void DesignScreenTypedHistory::_scheduleHistoryLogWrite() {
  if (!s_._typedHistoryOn) return;
  s_._historyLogWritePending = true;
  if (!s_._mounted()) return;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  s_._historyLogTimer = s_._timers().oneShot(kLogDelayMicros, [state, alive] {
    if (alive.isAlive()) DesignScreenTypedHistory(*state)._flushHistoryLog();
  });
}

QCoro::Task<void> DesignScreenTypedHistory::_flushHistoryLog() {
  if (!s_._typedHistoryOn || s_._historyLogFlushing) co_return;
  s_._historyLogFlushing = true;
  DesignScreenState& s = s_;
  // A write started by the dispose step finishes on its own: past a wait that outlived
  // the screen nothing of it is touched.
  const AliveToken alive = s._aliveToken();
  while (s._historyLogWritePending) {
    s._historyLogWritePending = false;
    if (!s._bundleFolder) break;
    const std::filesystem::path folder = *s._bundleFolder;
    const std::vector<CanvasCommandPtr> tail = s._history.typedTailForPersistence();
    const std::optional<int> append =
        CanvasHistoryStore::daAccodare(s._historyLogCommands, tail, s._history.limite(), s._historyLogCount);
    CanvasHistoryStore store(AtomicWriteQueue::instance());
    if (append && *append == 0) {
      s._historyLogCommands = tail;
      continue;
    }
    std::vector<CanvasCommandPtr> fresh;
    if (append) fresh.assign(tail.end() - *append, tail.end());
    QFuture<CanvasHistoryStore::Written> writing =
        append ? store.appendCommands(folder, tail, fresh) : store.writeLog(folder, tail);
    const CanvasHistoryStore::Written written = co_await writing;
    if (!alive.isAlive()) co_return;
    if (!written.status.ok()) {
      logLine(u"[typed_history] ",
              QStringLiteral("scrittura log fallita (non fatale): ") + written.status.error());
      continue;
    }
    s._historyLogCount = written.wholeFileLines.value_or(s._historyLogCount + static_cast<int>(fresh.size()));
    s._historyLogCommands = tail;
  }
  s._historyLogFlushing = false;
}

int DesignScreenTypedHistory::_historySheetIndex() const {
  CanvasStateAccessors a(s_);
  return a._onMannequinCanvas() ? -1 : a._activeCanvasSheetIdx();
}

}  // namespace orv::ui
