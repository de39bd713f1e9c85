#pragma once

// The command log "history/log.jsonl" of a project bundle folder: finds, reads, appends
// to, rewrites and discards it. Keeps no state of its own: the editor keeps, per open
// project, the commands last written and the number of command lines in the file.
// Every read, write and delete runs in turn on the bundle folder's key of the write
// queue, the chain the bundle writer uses too.

#include <QFuture>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "platform/src/base/status.h"
#include "platform/src/files/atomic_write_queue.h"

namespace orv::ui {

class CanvasHistoryStore {
 public:
  // A breadcrumb of the session record: a phase key and a detail text.
  using Breadcrumb = std::function<void(const QString& phase, const QString& detail)>;

  explicit CanvasHistoryStore(AtomicWriteQueue& queue, Breadcrumb breadcrumb = {});

  // <folder>/history/log.jsonl with the platform's separator.
  static std::filesystem::path _logPath(const std::filesystem::path& bundleFolder);

  using Loaded = std::optional<std::vector<CanvasCommandPtr>>;
  // No file, or only white space: an empty list. Nothing when the file cannot be read or
  // does not decode; the caller then discards it. A half-written last line is dropped and
  // cut off the file, so the next append starts on a line of its own.
  QFuture<Loaded> loadLog(const std::filesystem::path& bundleFolder);

  // How many of the current tail's newest commands can be appended to the file, given the
  // commands last written (compared by identity), the undo limit and the file's command
  // lines; nothing when the file must be rewritten. Pure.
  static std::optional<int> daAccodare(const std::vector<CanvasCommandPtr>& written,
                                       const std::vector<CanvasCommandPtr>& tail, int limite, int lineCount);

  struct Written {
    Status status = Status::success();
    // The command lines the file holds when the write left a whole file (or deleted it);
    // none after a plain append, where the caller adds the appended count.
    std::optional<int> wholeFileLines{};
  };

  // The whole tail, atomically, without a backup; an empty tail deletes the file.
  QFuture<Written> writeLog(const std::filesystem::path& bundleFolder,
                            const std::vector<CanvasCommandPtr>& tail);
  // Appends the new commands in one write handed to the system, flushed to disk by the
  // queue's later flush (syncSoon) rather than before the answer. When no other write of
  // the folder is queued the lines are written here, on the calling thread, and the answer
  // is ready on return; else they wait their turn. A missing file, or one whose last line
  // was cut short, is written whole from the tail instead, on a worker.
  QFuture<Written> appendCommands(const std::filesystem::path& bundleFolder,
                                  const std::vector<CanvasCommandPtr>& tail,
                                  const std::vector<CanvasCommandPtr>& newCommands);
  // Leaves the breadcrumb "history.discarded" and deletes the file; failures are only logged.
  QFuture<void> discardCorruptLog(const std::filesystem::path& bundleFolder);

 private:
  static QFuture<Written> writeWholeLog(AtomicWriteQueue& queue, const std::filesystem::path& bundleFolder,
                                        const std::vector<CanvasCommandPtr>& tail);
  QString keyOf(const std::filesystem::path& bundleFolder) const;

  AtomicWriteQueue& queue_;
  Breadcrumb breadcrumb_;
};

}  // namespace orv::ui
