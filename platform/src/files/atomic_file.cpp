#include "platform/src/files/atomic_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <system_error>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/src/files/path_text.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

// The path without a trailing separator, so that its parts compare with another's.
fs::path withoutTrailingSeparator(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

// The folders from `root` down to `folder`, `root` first; nothing when `folder` does not
// lie below `root`.
std::optional<std::vector<fs::path>> foldersOnTheWay(const fs::path& root, const fs::path& folder) {
  const fs::path base = withoutTrailingSeparator(root);
  const fs::path relative = withoutTrailingSeparator(folder).lexically_relative(base);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  std::vector<fs::path> out{base};
  for (const fs::path& part : relative) {
    if (part != ".") out.push_back(out.back() / part);
  }
  return out;
}

// Refuses a confined write whose target is not a regular file of its own folder.
Status checkOwnTarget(const fs::path& root, const fs::path& target) {
  if (!isOwnFolder(root, target.parent_path())) {
    return Status::failure(QStringLiteral("cannot write %1: its folder is not a real folder inside %2")
                               .arg(qPath(target), qPath(root)));
  }
  const fs::file_type type = entryType(target);
  if (type != fs::file_type::not_found && type != fs::file_type::regular) {
    return Status::failure(QStringLiteral("cannot write %1: not a regular file").arg(qPath(target)));
  }
  return Status::success();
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

bool nonEmptyFile(const fs::path& path, bool followLinks) {
  std::error_code error;
  const fs::file_type type = followLinks ? fs::status(path, error).type() : entryType(path);
  if (type != fs::file_type::regular) return false;
  const auto size = fs::file_size(path, error);
  return !error && size > 0;
}

// Puts a copy of the current target at "<name>.bak" without ever moving the target
// away: the copy (a hard link where the file system has them) is made under a
// temporary name and renamed over the old backup. Failures leave the old backup.
// A link, when not followed, is never copied nor linked as the backup.
void refreshBackup(const fs::path& target, bool followLinks) {
  if (!nonEmptyFile(target, followLinks)) return;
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

fs::file_type entryType(const fs::path& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type();
}

bool isOwnFolder(const fs::path& root, const fs::path& folder) {
  const std::optional<std::vector<fs::path>> way = foldersOnTheWay(root, folder);
  if (!way) return false;
  for (const fs::path& step : *way) {
    if (entryType(step) != fs::file_type::directory) return false;
  }
  return true;
}

bool isOwnFile(const fs::path& root, const fs::path& file) {
  return entryType(file) == fs::file_type::regular && isOwnFolder(root, file.parent_path());
}

Status makeOwnFolders(const fs::path& root, const fs::path& folder) {
  const std::optional<std::vector<fs::path>> way = foldersOnTheWay(root, folder);
  if (!way) {
    return Status::failure(QStringLiteral("%1 does not lie inside %2").arg(qPath(folder), qPath(root)));
  }
  for (const fs::path& step : *way) {
    std::error_code error;
    if (step == way->front())
      fs::create_directories(step, error);  // links above the root are the caller's choice
    else if (entryType(step) == fs::file_type::not_found)
      fs::create_directory(step, error);
    if (entryType(step) != fs::file_type::directory) {
      return Status::failure(QStringLiteral("cannot create %1: %2")
                                 .arg(qPath(step), error ? QString::fromStdString(error.message())
                                                         : QStringLiteral("not a real folder")));
    }
  }
  return Status::success();
}

std::optional<QByteArray> readWholeFile(const fs::path& path, const fs::path& inside) {
  const bool confined = !inside.empty();
  if (confined && !isOwnFolder(inside, path.parent_path())) return std::nullopt;
  QFile file;
#ifdef Q_OS_WIN
  std::error_code error;
  const fs::file_type type = confined ? entryType(path) : fs::status(path, error).type();
  if (type != fs::file_type::regular) return std::nullopt;
  file.setFileName(qPath(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
#else
  // The type is checked on the opened file itself, so nothing can be swapped in between;
  // a pipe opened without blocking answers at once instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (confined ? O_NOFOLLOW : 0));
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return std::nullopt;
  }
#endif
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
  const bool confined = !options.inside.empty();
  if (confined) {
    if (Status status = checkOwnTarget(options.inside, path); !status.ok()) return status;
  }
  fs::path temp;
  if (Status status = createTemp(path, bytes, temp); !status.ok()) return status;
  if (options.stopAfter == StopAfter::TempWritten) {
    return Status::failure(QStringLiteral("write stopped after the temporary file"));
  }
  if (options.keepBackup) refreshBackup(path, !confined);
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
                                                const std::function<bool(const QByteArray&)>& accept,
                                                const fs::path& inside) {
  const auto usable = [&](const std::optional<QByteArray>& bytes) {
    return bytes && (!accept || accept(*bytes));
  };
  if (std::optional<QByteArray> bytes = readWholeFile(path, inside); usable(bytes)) {
    return RecoveredFile{std::move(*bytes), false};
  }
  if (std::optional<QByteArray> bytes = readWholeFile(backupPathFor(path), inside); usable(bytes)) {
    return RecoveredFile{std::move(*bytes), true};
  }
  return std::nullopt;
}

}  // namespace orv
