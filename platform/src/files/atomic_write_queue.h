#pragma once

// Runs actions one after another per key (a file or folder path), first in first out,
// while actions on other keys go on freely. Work runs on a thread pool; results are
// delivered on the queue's own (user-interface) thread.

#include <QByteArray>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/src/base/status.h"
#include "platform/src/files/atomic_file.h"

namespace orv {

// Whether a JSON file's text is checked before it is handed out, or left to its reader.
enum class JsonCheck { beforeReading, byTheReader };

class AtomicWriteQueue : public QObject {
  Q_OBJECT
 public:
  explicit AtomicWriteQueue(QThreadPool* pool = QThreadPool::globalInstance(), QObject* parent = nullptr);
  ~AtomicWriteQueue() override;

  // The process's queue for files that must never be seen half-written; made on first
  // use, on the user-interface thread.
  static AtomicWriteQueue& instance();

  // The key of a path: its normal form without a trailing separator, so that callers
  // naming one file differently still share its chain.
  static QString keyFor(const std::filesystem::path& path);

  // Calls `start` on the queue's thread once every action queued earlier on `key` has
  // finished, and answers the result of the future it returns. A failed, throwing or
  // cancelled action never holds up the actions behind it. Not re-entrant: an action
  // that waits for a later action on its own key waits forever.
  template <typename T>
  QFuture<T> synchronized(const QString& key, std::function<QFuture<T>()> start);

  // `work` on a pool thread, in turn on `key`. It must touch only data it was given.
  template <typename T>
  QFuture<T> runInTurn(const QString& key, std::function<T()> work) {
    QThreadPool* const pool = pool_;
    return synchronized<T>(key, [pool, work = std::move(work)] { return QtConcurrent::run(pool, work); });
  }

  // writeFileAtomic in turn on the path's own key.
  QFuture<Status> writeFile(const std::filesystem::path& path, QByteArray bytes,
                            AtomicWriteOptions options = {});

  // Flushes the file to disk a little later, in turn on `key`: every call within syncDelay
  // of the first shares one flush. For appends whose loss in a power cut costs only their
  // newest lines, so that an append need not wait for the disk; a file gone by then is
  // left gone.
  void syncSoon(const QString& key, const std::filesystem::path& file);
  static constexpr std::chrono::milliseconds syncDelay{1000};

  // True while an action on the key is queued or running.
  bool isPending(const QString& key) const { return chains_.count(key) > 0; }

  // Deletes the temporary files left in the folder of `file` by writes that are no
  // longer in flight; never fails. Nothing is touched while an action on the folder
  // is queued, nor a temporary file whose target has one. Temporary files of another
  // process are left alone until they are older than `foreignTempAge`, as that
  // process may still be writing them. Only regular files are deleted, never links;
  // with `inside`, nothing unless the folder is an own folder of it (isOwnFolder).
  void cleanupStaleTemps(const std::filesystem::path& file, const std::filesystem::path& inside = {}) const;
  static constexpr std::chrono::seconds foreignTempAge{600};

  // The file's bytes when it holds non-empty valid JSON, else its ".bak"'s under the
  // same test (logged as a recovery), else nothing. Cleans up stale temporary files
  // of the folder first. Takes no turn: every write ends in an atomic rename. Reads as
  // readWholeFile does with `inside`.
  std::optional<QByteArray> readJsonWithBackup(const std::filesystem::path& file,
                                               const std::filesystem::path& inside = {}) const;
  // The same, saying whether the backup served. With JsonCheck::byTheReader a non-empty
  // file is handed out unchecked: for a reader whose own parse checks the text anyway and
  // that reads again, checked, when its parse fails.
  std::optional<RecoveredFile> readJsonOrItsBackup(const std::filesystem::path& file,
                                                   const std::filesystem::path& inside = {},
                                                   JsonCheck check = JsonCheck::beforeReading) const;

  // Fetches a file that only a cloud copy holds, waiting at most the given time; the
  // queue knows no cloud, so the caller's storage layer supplies it.
  using MakeLocal = std::function<void(const std::filesystem::path& file, std::chrono::milliseconds timeout)>;
  static constexpr std::chrono::milliseconds backupFetchTimeout{15000};

  // The ".bak" of `file` when it holds non-empty valid JSON (logged as a recovery), else
  // nothing; `makeLocal` is asked first to bring a cloud-only backup onto the disk. For a
  // document that was read but could not be decoded. Takes no turn. Reads as
  // readWholeFile does with `inside`.
  std::optional<QByteArray> readBackupJsonMaterialized(const std::filesystem::path& file,
                                                       const MakeLocal& makeLocal = {},
                                                       const std::filesystem::path& inside = {}) const;

 private:
  using Turn = std::function<void()>;
  struct Chain {
    std::deque<Turn> waiting;
  };

  // Runs `turn` now when the key is idle, else after the queued ones.
  void enqueue(const QString& key, Turn turn);
  // Called once by every turn when its action has finished.
  void finishTurn(const QString& key);

  template <typename T>
  static void forward(QFuture<T> done, QPromise<T>& promise);

  QThreadPool* pool_;
  std::map<QString, Chain> chains_;
  // The files syncSoon has been asked for since its last flush, with their keys.
  std::map<std::filesystem::path, QString> toSync_;
};

template <typename T>
void AtomicWriteQueue::forward(QFuture<T> done, QPromise<T>& promise) {
  try {
    if (done.isCanceled()) {
      done.waitForFinished();  // rethrows the exception a failed action stored
      promise.future().cancel();
      return;
    }
    if constexpr (std::is_void_v<T>) {
      done.waitForFinished();
    } else {
      promise.addResult(done.result());
    }
  } catch (...) {
    promise.setException(std::current_exception());
  }
}

template <typename T>
QFuture<T> AtomicWriteQueue::synchronized(const QString& key, std::function<QFuture<T>()> start) {
  auto promise = std::make_shared<QPromise<T>>();
  promise->start();
  QFuture<T> result = promise->future();
  enqueue(key, [this, key, promise, start = std::move(start)] {
    QFuture<T> running;
    try {
      running = start();
    } catch (...) {
      promise->setException(std::current_exception());
      promise->finish();
      finishTurn(key);
      return;
    }
    auto* watcher = new QFutureWatcher<T>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, key, promise, watcher] {
      forward(watcher->future(), *promise);
      promise->finish();
      watcher->deleteLater();
      finishTurn(key);
    });
    watcher->setFuture(running);
  });
  return result;
}

}  // namespace orv
