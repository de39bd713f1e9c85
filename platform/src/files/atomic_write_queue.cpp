#include "platform/src/files/atomic_write_queue.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <system_error>
#include <utility>

#include "platform/src/base/logger.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json_text_scan.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

// The pid part of "<target>.tmp-<pid>-<random>", or -1 when the name has none.
qint64 tempPid(const std::string& name, size_t marker) {
  const size_t start = marker + 5;
  const size_t dash = name.find('-', start);
  if (dash == std::string::npos || dash == start) return -1;
  qint64 pid = 0;
  for (size_t i = start; i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    pid = pid * 10 + (name[i] - '0');
    if (pid > (qint64(1) << 40)) return -1;
  }
  return pid;
}

bool olderThan(const fs::path& file, std::chrono::seconds age) {
  std::error_code error;
  const auto written = fs::last_write_time(file, error);
  if (error) return false;
  return fs::file_time_type::clock::now() - written > age;
}

// Non-empty text that parses as JSON; checked without building the document.
bool isJsonText(const QByteArray& bytes) {
  return !bytes.isEmpty() && scanJsonText(std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace

AtomicWriteQueue& AtomicWriteQueue::instance() {
  static AtomicWriteQueue* queue =
      new AtomicWriteQueue(QThreadPool::globalInstance(), QCoreApplication::instance());
  return *queue;
}

void AtomicWriteQueue::cleanupStaleTemps(const fs::path& file, const fs::path& inside) const {
  const fs::path folder = file.parent_path();
  if (isPending(keyFor(folder))) return;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  if (!inside.empty() && !isOwnFolder(inside, folder)) return;
  const qint64 ownPid = QCoreApplication::applicationPid();
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code ignored;
    if (it->symlink_status(ignored).type() != fs::file_type::regular) continue;
    const std::string name = it->path().filename().string();
    const size_t marker = name.find(".tmp-");
    if (marker == std::string::npos || marker == 0) continue;
    if (isPending(keyFor(folder / name.substr(0, marker)))) continue;
    if (tempPid(name, marker) != ownPid && !olderThan(it->path(), foreignTempAge)) continue;
    fs::remove(it->path(), ignored);
  }
}

std::optional<QByteArray> AtomicWriteQueue::readJsonWithBackup(const fs::path& file,
                                                               const fs::path& inside) const {
  std::optional<RecoveredFile> read = readJsonOrItsBackup(file, inside);
  if (!read) return std::nullopt;
  return std::move(read->bytes);
}

std::optional<RecoveredFile> AtomicWriteQueue::readJsonOrItsBackup(const fs::path& file,
                                                                   const fs::path& inside,
                                                                   JsonCheck check) const {
  cleanupStaleTemps(file, inside);
  if (check == JsonCheck::byTheReader) {
    // A missing or empty file takes the checked road below, which turns to the backup.
    if (std::optional<QByteArray> bytes = readWholeFile(file, inside); bytes && !bytes->isEmpty())
      return RecoveredFile{std::move(*bytes), false, true};
  }
  std::optional<RecoveredFile> read = readFileWithBackup(file, isJsonText, inside);
  if (read && read->fromBackup) {
    logLine(u"[store] ", QStringLiteral("recupero da backup: ") +
                             QString::fromStdU16String(backupPathFor(file).u16string()));
  }
  return read;
}

std::optional<QByteArray> AtomicWriteQueue::readBackupJsonMaterialized(const fs::path& file,
                                                                       const MakeLocal& makeLocal,
                                                                       const fs::path& inside) const {
  const fs::path backup = backupPathFor(file);
  if (!inside.empty() && !isOwnFolder(inside, backup.parent_path())) return std::nullopt;
  if (makeLocal) makeLocal(backup, backupFetchTimeout);
  std::optional<QByteArray> bytes = readWholeFile(backup, inside);
  if (!bytes || !isJsonText(*bytes)) return std::nullopt;
  logLine(u"[store] ",
          QStringLiteral("recupero documento da backup: ") + QString::fromStdU16String(backup.u16string()));
  return bytes;
}

AtomicWriteQueue::AtomicWriteQueue(QThreadPool* pool, QObject* parent) : QObject(parent), pool_(pool) {}

AtomicWriteQueue::~AtomicWriteQueue() = default;

QString AtomicWriteQueue::keyFor(const std::filesystem::path& path) {
  std::filesystem::path normal = path.lexically_normal();
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
    normal = normal.parent_path();
  }
  return QString::fromStdU16String(normal.u16string());
}

QFuture<Status> AtomicWriteQueue::writeFile(const std::filesystem::path& path, QByteArray bytes,
                                            AtomicWriteOptions options) {
  return runInTurn<Status>(keyFor(path), [path, bytes = std::move(bytes), options] {
    return writeFileAtomic(path, bytes, options);
  });
}

void AtomicWriteQueue::syncSoon(const QString& key, const fs::path& file) {
  const bool first = toSync_.empty();
  toSync_.insert_or_assign(file, key);
  if (!first) return;
  QTimer::singleShot(syncDelay, this, [this] {
    for (const auto& [path, key] : std::exchange(toSync_, {})) {
      runInTurn<void>(key, [path] {
        QFile f(qPath(path));
        if (f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) flushToDisk(f);
      });
    }
  });
}

void AtomicWriteQueue::enqueue(const QString& key, Turn turn) {
  const auto [it, idle] = chains_.try_emplace(key);
  if (idle) {
    turn();
  } else {
    it->second.waiting.push_back(std::move(turn));
  }
}

void AtomicWriteQueue::finishTurn(const QString& key) {
  const auto it = chains_.find(key);
  if (it == chains_.end()) return;
  if (it->second.waiting.empty()) {
    chains_.erase(it);
    return;
  }
  Turn next = std::move(it->second.waiting.front());
  it->second.waiting.pop_front();
  // From the event loop, so a long chain of quick actions cannot grow the stack.
  QTimer::singleShot(0, this, std::move(next));
}

}  // namespace orv
