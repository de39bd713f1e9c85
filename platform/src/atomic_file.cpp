#include "platform/src/atomic_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include "platform/src/path_text.h"
#endif

namespace orv {

namespace fs = std::filesystem;

namespace {

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

// Flushes an open descriptor's data to the disk, not just to the system's cache.
bool syncDescriptor(int fd) {
#ifdef Q_OS_WIN
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != 0;
#else
  return ::fsync(fd) == 0;
#endif
}

bool syncFile(const fs::path& path) {
  QFile file(qPath(path));
  if (!file.open(QIODevice::ReadWrite)) return false;
  return syncDescriptor(file.handle());
}

// Makes a finished rename survive a power cut (the folder entry itself is flushed).
void syncFolder(const fs::path& folder) {
#ifndef Q_OS_WIN
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#else
  Q_UNUSED(folder);
#endif
}

// Renames `from` over `to` in one step, replacing `to` when it exists.
Status replaceFile(const fs::path& from, const fs::path& to) {
#ifdef Q_OS_WIN
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Status::success();
  }
  return Status::failure(QStringLiteral("cannot replace %1: error %2")
                             .arg(qPath(to))
                             .arg(static_cast<qulonglong>(GetLastError())));
#else
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return Status::success();
  return Status::failure(
      QStringLiteral("cannot replace %1: %2").arg(qPath(to), QString::fromStdString(error.message())));
#endif
}

void removeQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// Writes and flushes a new file; an existing file of that name is never reused.
Status writeNewFile(const fs::path& path, const QByteArray& bytes) {
  QFile file(qPath(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    return Status::failure(QStringLiteral("cannot create %1: %2").arg(qPath(path), file.errorString()));
  }
  const bool written = file.write(bytes) == bytes.size() && file.flush() && syncDescriptor(file.handle());
  const QString error = file.errorString();
  file.close();
  if (!written || file.error() != QFileDevice::NoError) {
    removeQuietly(path);
    return Status::failure(QStringLiteral("cannot write %1: %2").arg(qPath(path), error));
  }
  return Status::success();
}

Status createTemp(const fs::path& target, const QByteArray& bytes, fs::path& temp) {
  // A clash with another writer's name is the only reason to draw again.
  Status status = Status::failure(QString());
  for (int attempt = 0; attempt < 4; ++attempt) {
    temp = atomicTempPathFor(target);
    status = writeNewFile(temp, bytes);
    std::error_code ignored;
    if (status.ok() || !fs::exists(temp, ignored)) return status;
  }
  return status;
}

bool nonEmptyFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  const auto size = fs::file_size(path, error);
  return !error && size > 0;
}

// Puts a copy of the current target at "<name>.bak" without ever moving the target
// away: the copy (a hard link where the file system has them) is made under a
// temporary name and renamed over the old backup. Failures leave the old backup.
void refreshBackup(const fs::path& target) {
  if (!nonEmptyFile(target)) return;
  const fs::path backup = backupPathFor(target);
  const fs::path temp = atomicTempPathFor(backup);
  std::error_code error;
  fs::create_hard_link(target, temp, error);
  if (error) {
    removeQuietly(temp);
    error.clear();
    fs::copy_file(target, temp, error);
    if (error || !syncFile(temp)) {
      removeQuietly(temp);
      return;
    }
  }
  if (!replaceFile(temp, backup).ok()) removeQuietly(temp);
}

}  // namespace

std::optional<QByteArray> readWholeFile(const fs::path& path) {
  QFile file(qPath(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

bool flushToDisk(QFile& file) {
  return file.flush() && syncDescriptor(file.handle());
}

fs::path backupPathFor(const fs::path& path) {
  return withSuffix(path, ".bak");
}

fs::path atomicTempPathFor(const fs::path& path) {
  const quint32 draw = QRandomGenerator::global()->bounded(0x3fffffffU);
  return withSuffix(
      path, ".tmp-" + std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(draw));
}

Status writeFileAtomic(const fs::path& path, const QByteArray& bytes, const AtomicWriteOptions& options) {
  using StopAfter = AtomicWriteOptions::StopAfter;
  fs::path temp;
  if (Status status = createTemp(path, bytes, temp); !status.ok()) return status;
  if (options.stopAfter == StopAfter::TempWritten) {
    return Status::failure(QStringLiteral("write stopped after the temporary file"));
  }
  if (options.keepBackup) refreshBackup(path);
  if (options.stopAfter == StopAfter::BackupMade) {
    return Status::failure(QStringLiteral("write stopped after the backup"));
  }
  if (Status status = replaceFile(temp, path); !status.ok()) {
    removeQuietly(temp);
    return status;
  }
  syncFolder(path.parent_path());
  return Status::success();
}

std::optional<RecoveredFile> readFileWithBackup(const fs::path& path,
                                                const std::function<bool(const QByteArray&)>& accept) {
  const auto usable = [&](const std::optional<QByteArray>& bytes) {
    return bytes && (!accept || accept(*bytes));
  };
  if (std::optional<QByteArray> bytes = readWholeFile(path); usable(bytes)) {
    return RecoveredFile{std::move(*bytes), false};
  }
  if (std::optional<QByteArray> bytes = readWholeFile(backupPathFor(path)); usable(bytes)) {
    return RecoveredFile{std::move(*bytes), true};
  }
  return std::nullopt;
}

}  // namespace orv
