#pragma once

// Files that are never seen half-written: a write goes to a temporary file beside the
// target and is renamed over it, so the target always exists and holds either the
// previous or the new content; the previous version can be kept as "<name>.bak".

#include <QByteArray>
#include <QFile>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/src/base/status.h"

namespace orv {

struct AtomicWriteOptions {
  // Keep the previous non-empty target as "<name>.bak" (an empty or missing target
  // leaves an older backup as it is).
  bool keepBackup = true;

  // Test hook: end the write at this point as a killed process would, leaving every
  // file as it is, and answer a failure.
  enum class StopAfter { Never, TempWritten, BackupMade };
  StopAfter stopAfter = StopAfter::Never;

  // When set, the write stays in the real tree of this folder (see isOwnFolder): it
  // fails unless the target's folder is an own folder of it and the target is missing
  // or a regular file, never a link.
  std::filesystem::path inside{};
};

// The type of the entry itself, a link being a link; not_found when there is none.
std::filesystem::file_type entryType(const std::filesystem::path& path);

// Whether `folder` is `root` or lies below it with neither `root` nor any folder on the
// way being a link (a symbolic link, or on Windows a junction): what such a folder holds
// cannot lead a read, write or delete elsewhere. The paths are taken as given, so a link
// above `root` is the caller's choice. Cloud placeholders, which Windows also marks as
// reparse points, count as the files and folders they stand for.
bool isOwnFolder(const std::filesystem::path& root, const std::filesystem::path& folder);

// Whether `file` is a regular file, not a link, in an own folder of `root`.
bool isOwnFile(const std::filesystem::path& root, const std::filesystem::path& file);

// Makes the missing folders down to `folder`, `root` with its parents included; fails
// when `root` or a folder below it is a link or no folder, so nothing is ever made
// through a link inside `root`.
Status makeOwnFolders(const std::filesystem::path& root, const std::filesystem::path& folder);

// Blocking; safe to call from a worker thread. The target's folder must exist. On
// failure the temporary file is removed and the target is as it was.
Status writeFileAtomic(const std::filesystem::path& path, const QByteArray& bytes,
                       const AtomicWriteOptions& options = {});

// Flushes an open file's buffered writes and the system's cache of it to the disk (for
// files that are appended to in place). Blocking.
bool flushToDisk(QFile& file);

// "<path>.bak".
std::filesystem::path backupPathFor(const std::filesystem::path& path);

// The temporary file of a write in progress: "<path>.tmp-<pid>-<random>".
std::filesystem::path atomicTempPathFor(const std::filesystem::path& path);

// The whole file, or nothing when it cannot be opened or read. Only a regular file is
// opened: a read of a pipe, socket or device may never end. With `inside`, only a file
// that isOwnFile of that folder, with no link followed at the open either.
std::optional<QByteArray> readWholeFile(const std::filesystem::path& path,
                                        const std::filesystem::path& inside = {});

struct RecoveredFile {
  QByteArray bytes;
  // True when the target was missing, unreadable or refused and the backup served.
  bool fromBackup = false;
  // True when these are the target's bytes handed out before any check of what they hold.
  bool unchecked = false;
};

// The target's bytes when it can be read and `accept` takes them, else the backup's
// under the same test, else nothing. Without `accept` any readable file is taken. Both
// are read as readWholeFile reads them with `inside`.
std::optional<RecoveredFile> readFileWithBackup(const std::filesystem::path& path,
                                                const std::function<bool(const QByteArray&)>& accept = {},
                                                const std::filesystem::path& inside = {});

}  // namespace orv
