#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"

#include <qcoro/qcorofuture.h>

#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"
#include "orv_canvas_ui/src/features/design/history/canvas_typed_history_flag.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cronologia.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/preferences_provider.h"

namespace orv::ui {
namespace {

CanvasHistoryStore historyStore() {
  return CanvasHistoryStore(AtomicWriteQueue::instance(), [](const QString& phase, const QString& detail) {
    SessionSentinel::breadcrumb(phase, detail);
  });
}

}  // namespace

void DesignScreenTypedHistory::_commitTyped(CanvasCommandPtr command, std::function<void()> redo,
                                            std::function<void()> undo, std::optional<QString> layerId) {
  if (!s_._typedHistoryOn || !command) {
    DesignScreenLayersMgmt(s_)._commitHistory(std::move(undo), std::move(redo), std::move(layerId));
    return;
  }
  DesignScreenCronologia(s_)._aggiornaPassiTenuti();
  s_._history.commitCommand(std::move(command), std::move(layerId));
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenDrafts(s_)._scheduleReplayCapture();
  _scheduleHistoryLogWrite();
}

void DesignScreenTypedHistory::_scheduleHistoryLogWrite() {
  // While autosave is suspended the project on disk is one that could not be read: its log
  // would carry this sheet's strokes onto it at its next open. While an open still reads its
  // files the folder is the project's, and its log is the project's own history.
  if (!s_._typedHistoryOn || s_._autosaveSuspended || s_._loadPending) return;
  s_._historyLogWritePending = true;
  if (!s_._mounted()) return;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  s_._historyLogTimer = s_._timers().oneShot(kLogDelayMicros, [state, alive] {
    if (alive.isAlive()) DesignScreenTypedHistory(*state)._flushHistoryLog();
  });
}

QCoro::Task<void> DesignScreenTypedHistory::_flushHistoryLog() {
  if (!s_._typedHistoryOn || s_._historyLogFlushing || s_._autosaveSuspended || s_._loadPending) co_return;
  s_._historyLogFlushing = true;
  DesignScreenState& s = s_;
  // A write started by the dispose step finishes on its own: past a wait that outlived
  // the screen nothing of it is touched, and the log gets what was known before the wait.
  const AliveToken alive = s._aliveToken();
  const std::shared_ptr<ImageCmdState> images = DesignScreenImageCommit::_icmd(s);
  while (s._historyLogWritePending && !s._autosaveSuspended && !s._loadPending) {
    s._historyLogWritePending = false;
    const std::optional<std::filesystem::path> bundle = DesignScreenTypedHistory(s)._historyBundleFolder();
    if (!bundle) break;
    const std::filesystem::path folder = *bundle;
    std::vector<CanvasCommandPtr> tail = s._history.typedTailForPersistence();
    std::vector<CanvasCommandPtr> logged = s._historyLogCommands;
    int limit = s._history.limite();
    int lines = s._historyLogCount;
    // The log never names pixels that are not in the bundle: it waits for the blob writes
    // and stops short of a command whose blob failed.
    co_await DesignScreenImageCommit::_imageCmdBlobsSettled(images);
    if (alive.isAlive()) {
      tail = s._history.typedTailForPersistence();
      logged = s._historyLogCommands;
      limit = s._history.limite();
      lines = s._historyLogCount;
    }
    tail = images->persistableTail(tail);
    const std::optional<int> append = CanvasHistoryStore::daAccodare(logged, tail, limit, lines);
    CanvasHistoryStore store(AtomicWriteQueue::instance());
    if (append && *append == 0) {
      if (!alive.isAlive()) co_return;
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

std::optional<std::filesystem::path> DesignScreenTypedHistory::_historyBundleFolder() const {
  if (s_._bundleFolder) return s_._bundleFolder;
  return DesignScreenSessionPersistence(s_)._projectBundleDirIfAny();
}

bool DesignScreenTypedHistory::switchOn() const {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return CanvasTypedHistoryFlag::enabled(nullptr);
  return CanvasTypedHistoryFlag::enabled(container->read(preferencesProvider).get());
}

void DesignScreenTypedHistory::_initTypedHistory() {
  const bool on = switchOn();
  if (s_._mounted()) s_._typedHistoryOn = on;
}

CanvasCommandExecutor& DesignScreenTypedHistory::_commandExecutor() {
  return DesignScreenCommandHost::executorOf(s_);
}

void DesignScreenTypedHistory::_runTypedEntry(const CanvasHistEntry& entry, bool undo) {
  if (!entry.command) return;
  const CanvasCommand& command = *entry.command;
  const QString type = QString::fromLatin1(command.t().data(), static_cast<qsizetype>(command.t().size()));
  try {
    CanvasCommandExecutor& executor = _commandExecutor();
    if (undo ? executor.revert(command) : executor.apply(command)) return;
  } catch (const std::exception& error) {
    logLine(u"[typed_history] ",
            QStringLiteral("esecuzione %1 fallita: %2\n").arg(type, QString::fromUtf8(error.what())));
  }
  SessionSentinel::breadcrumb(QStringLiteral("history.step_skipped"), type);
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
}

QCoro::Task<void> DesignScreenTypedHistory::_restorePersistedHistory() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  if (!switchOn() || !alive.isAlive()) co_return;
  s._typedHistoryOn = true;
  const std::optional<std::filesystem::path> folder = _historyBundleFolder();
  if (!folder) co_return;
  CanvasHistoryStore store = historyStore();
  if (s._loadChangedSheets) {
    s._loadChangedSheets = false;
    QFuture<void> discarding = store.discardCorruptLog(*folder);
    co_await discarding;
    co_return;
  }
  QFuture<CanvasHistoryStore::Loaded> loading = store.loadLog(*folder);
  const CanvasHistoryStore::Loaded loaded = co_await loading;
  if (!alive.isAlive()) co_return;
  if (!loaded) {
    QFuture<void> discarding = store.discardCorruptLog(*folder);
    co_await discarding;
    co_return;
  }
  s._historyLogCommands.clear();
  s._historyLogCount = static_cast<int>(loaded->size());
  if (loaded->empty()) co_return;
  DesignScreenCronologia(s)._aggiornaPassiTenuti(true);
  // A history that already holds steps keeps them, and the file's lines are not its tail:
  // with nothing known as written the next write rewrites the log from the real tail.
  const bool hydrates = !s._history.canUndo() && !s._history.canRedo();
  s._history.hydrateTypedTail(*loaded);
  if (hydrates) s._historyLogCommands = s._history.typedTailForPersistence();
  // The steps change what can be undone, which the editor shows beside the sheet, not the
  // sheet: after an open its drawing stays as shown.
  DesignScreenRaster(s)._raiseTickForNothingOnTheSheet();
}

}  // namespace orv::ui
