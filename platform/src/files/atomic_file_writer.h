#pragma once

// AtomicFileWriter: the one way the studio writes files that must never be seen
// half-written, as a static group over the process's write queue and the atomic file
// helpers. Code that is handed a queue (so tests can give their own) calls the queue
// directly; the rest calls this group.

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/src/base/status.h"
#include "platform/src/files/atomic_write_queue.h"

namespace orv {

class AtomicFileWriter {
 public:
  AtomicFileWriter() = delete;

  // The process's queue (AtomicWriteQueue::instance()).
  static AtomicWriteQueue& queue() { return AtomicWriteQueue::instance(); }
  static QString keyFor(const std::filesystem::path& path) { return AtomicWriteQueue::keyFor(path); }

  // Runs the action once every action queued earlier on the key has finished.
  template <typename T>
  static QFuture<T> synchronized(const QString& key, std::function<QFuture<T>()> start) {
    return queue().synchronized<T>(key, std::move(start));
  }

  // On the path's own key; no backup.
  static QFuture<Status> writeBytes(const std::filesystem::path& path, QByteArray bytes);
  // The text as UTF-8 on the path's own key; with `keepBackup` the previous non-empty file
  // becomes "<name>.bak" first.
  static QFuture<Status> writeString(const std::filesystem::path& path, const QString& text,
                                     bool keepBackup = false);

  static std::optional<QByteArray> readJsonWithBackup(const std::filesystem::path& path) {
    return queue().readJsonWithBackup(path);
  }
  static std::optional<QByteArray> readBackupJsonMaterialized(
      const std::filesystem::path& path, const AtomicWriteQueue::MakeLocal& makeLocal = {}) {
    return queue().readBackupJsonMaterialized(path, makeLocal);
  }
  static void cleanupStaleTemps(const std::filesystem::path& file) { queue().cleanupStaleTemps(file); }
};

}  // namespace orv
