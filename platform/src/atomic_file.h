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

#include "platform/src/status.h"

namespace orv {

struct AtomicWriteOptions {
  // Keep the previous non-empty target as "<name>.bak" (an empty or missing target
  // leaves an older backup as it is).
  bool keepBackup = true;

  // Test hook: end the write at this point as a killed process would, leaving every
  // file as it is, and answer a failure.
  enum class StopAfter { Never, TempWritten, BackupMade };
  StopAfter stopAfter = StopAfter::Never;
};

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

// The whole file, or nothing when it cannot be opened or read.
std::optional<QByteArray> readWholeFile(const std::filesystem::path& path);

struct RecoveredFile {
  QByteArray bytes;
  // True when the target was missing, unreadable or refused and the backup served.
  bool fromBackup = false;
};

// The target's bytes when it can be read and `accept` takes them, else the backup's
// under the same test, else nothing. Without `accept` any readable file is taken.
std::optional<RecoveredFile> readFileWithBackup(const std::filesystem::path& path,
                                                const std::function<bool(const QByteArray&)>& accept = {});

}  // namespace orv
