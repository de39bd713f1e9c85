#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"

#include <QByteArray>
#include <QFile>
#include <QPromise>
#include <exception>
#include <memory>
#include <system_error>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {

namespace fs = std::filesystem;

namespace {

constexpr QStringView kHistoryStoreTag = u"[history_store] ";

bool isBlankContent(const QByteArray& bytes) {
  return bytes.trimmed().isEmpty();
}

// The log is read, written and removed only as a regular file of the bundle's own tree:
// a linked history folder or a link or pipe in place of the log is never followed.
std::optional<QByteArray> readAll(const fs::path& bundleFolder, const fs::path& path, QString& error) {
  std::optional<QByteArray> bytes = readWholeFile(path, bundleFolder);
  if (!bytes) error = QStringLiteral("not a readable regular file of the project: ") + qPath(path);
  return bytes;
}

// Writes the whole log; the folder is made first.
Status writeWhole(const fs::path& bundleFolder, const fs::path& logPath, const QByteArray& text) {
  if (Status made = makeOwnFolders(bundleFolder, logPath.parent_path()); !made) return made;
  AtomicWriteOptions options;
  options.keepBackup = false;
  options.inside = bundleFolder;
  return writeFileAtomic(logPath, text, options);
}

Status removeIfPresent(const fs::path& bundleFolder, const fs::path& path) {
  if (entryType(path) == fs::file_type::not_found) return Status::success();
  if (!isOwnFolder(bundleFolder, path.parent_path()))
    return Status::failure(QStringLiteral("not a folder of the project: ") + qPath(path.parent_path()));
  std::error_code error;
  fs::remove(path, error);
  if (error) return Status::failure(QString::fromStdString(error.message()));
  return Status::success();
}

// True when the file's last byte is a line feed.
bool endsWithLineFeed(QFile& file) {
  if (file.size() == 0) return false;
  if (!file.seek(file.size() - 1)) return false;
  char last = 0;
  return file.getChar(&last) && last == '\n';
}

struct AppendAttempt {
  Status status = Status::success();
  // The file is missing or does not end in a whole line: it must be written whole.
  bool needsWholeFile = false;
};

// Appends the lines to the log when it is there and ends in a whole line; they are handed
// to the system here and flushed to disk soon after, so a power cut loses at most the
// newest lines, and a half line it leaves is cut off when the log is read. A write of a
// few lines into the system's cache, quick enough for the calling thread.
AppendAttempt appendInPlace(const fs::path& bundleFolder, const fs::path& path, const QByteArray& lines) {
  const fs::file_type type = entryType(path);
  if (type == fs::file_type::not_found) return {Status::success(), true};
  if (type != fs::file_type::regular || !isOwnFolder(bundleFolder, path.parent_path()))
    return {Status::failure(QStringLiteral("not a regular file of the project: ") + qPath(path)), false};
  QFile file(qPath(path));
  if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
    return {Status::failure(file.errorString()), false};
  // A file without its header or with a half line at its end is never appended to. Its
  // last byte read, the file stands at its end, where the lines go.
  if (!endsWithLineFeed(file)) return {Status::success(), true};
  if (file.write(lines) != lines.size()) return {Status::failure(file.errorString()), false};
  return {Status::success(), false};
}

// The answer of an append that wrote its lines or failed; a written one is flushed to disk
// with the other appends of the next second.
QFuture<CanvasHistoryStore::Written> settledAppend(AtomicWriteQueue& queue, const QString& key,
                                                   const fs::path& path, const AppendAttempt& attempt) {
  if (attempt.status) queue.syncSoon(key, path);
  return QtFuture::makeReadyFuture(CanvasHistoryStore::Written{attempt.status, std::nullopt});
}

}  // namespace

CanvasHistoryStore::CanvasHistoryStore(AtomicWriteQueue& queue, Breadcrumb breadcrumb)
    : queue_(queue), breadcrumb_(std::move(breadcrumb)) {}

fs::path CanvasHistoryStore::_logPath(const fs::path& bundleFolder) {
  return bundleFolder / "history" / "log.jsonl";
}

QString CanvasHistoryStore::keyOf(const fs::path& bundleFolder) const {
  return AtomicWriteQueue::keyFor(bundleFolder);
}

QFuture<CanvasHistoryStore::Loaded> CanvasHistoryStore::loadLog(const fs::path& bundleFolder) {
  const fs::path path = _logPath(bundleFolder);
  return queue_.runInTurn<Loaded>(keyOf(bundleFolder), [bundleFolder, path]() -> Loaded {
    try {
      if (entryType(path) == fs::file_type::not_found) return std::vector<CanvasCommandPtr>{};
      QString error;
      const std::optional<QByteArray> text = readAll(bundleFolder, path, error);
      if (!text) {
        logLine(kHistoryStoreTag, QStringLiteral("log non leggibile: ") + error);
        return std::nullopt;
      }
      if (isBlankContent(*text)) return std::vector<CanvasCommandPtr>{};
      std::optional<CanvasCommandCodec::DecodedLog> decoded =
          CanvasCommandCodec::decodeLogDetailed(std::string_view(text->constData(), size_t(text->size())));
      if (!decoded) return std::nullopt;
      if (decoded->tornTail) {
        // Cut the half line off, so the next append does not glue a line onto it.
        const qsizetype keep = text->lastIndexOf('\n') + 1;
        const Status cut = writeWhole(bundleFolder, path, text->left(keep));
        if (!cut)
          logLine(kHistoryStoreTag, QStringLiteral("riga finale troncata non rimossa: ") + cut.error());
      }
      return std::move(decoded->commands);
    } catch (const std::exception& e) {
      logLine(kHistoryStoreTag, QStringLiteral("log non leggibile: ") + QString::fromUtf8(e.what()));
      return std::nullopt;
    }
  });
}

std::optional<int> CanvasHistoryStore::daAccodare(const std::vector<CanvasCommandPtr>& written,
                                                  const std::vector<CanvasCommandPtr>& tail, int limite,
                                                  int lineCount) {
  if (written.empty() || tail.empty()) return std::nullopt;
  size_t c = 0;
  while (c < written.size() && written[c] != tail.front()) ++c;
  if (c == written.size()) return std::nullopt;
  if (c > 0 && tail.size() < size_t(limite)) return std::nullopt;
  const size_t k = written.size() - c;
  if (tail.size() < k) return std::nullopt;
  for (size_t i = 0; i < k; ++i) {
    if (written[c + i] != tail[i]) return std::nullopt;
  }
  const int n = int(tail.size() - k);
  if (std::int64_t(lineCount) + n > 2 * std::int64_t(limite)) return std::nullopt;
  return n;
}

QFuture<CanvasHistoryStore::Written> CanvasHistoryStore::writeLog(const fs::path& bundleFolder,
                                                                  const std::vector<CanvasCommandPtr>& tail) {
  return writeWholeLog(queue_, bundleFolder, tail);
}

QFuture<CanvasHistoryStore::Written> CanvasHistoryStore::writeWholeLog(
    AtomicWriteQueue& queue, const fs::path& bundleFolder, const std::vector<CanvasCommandPtr>& tail) {
  const fs::path path = _logPath(bundleFolder);
  // Encoded here, on the user-interface thread, which alone completes payloads in place.
  std::optional<QByteArray> text;
  try {
    if (!tail.empty()) text = QByteArray::fromStdString(CanvasCommandCodec::encodeLog(tail));
  } catch (const std::exception& e) {
    return QtFuture::makeReadyFuture(Written{Status::failure(QString::fromUtf8(e.what())), std::nullopt});
  }
  const int lines = int(tail.size());
  return queue.runInTurn<Written>(AtomicWriteQueue::keyFor(bundleFolder),
                                  [bundleFolder, path, text, lines]() -> Written {
                                    if (!text) return {removeIfPresent(bundleFolder, path), 0};
                                    return {writeWhole(bundleFolder, path, *text), lines};
                                  });
}

QFuture<CanvasHistoryStore::Written> CanvasHistoryStore::appendCommands(
    const fs::path& bundleFolder, const std::vector<CanvasCommandPtr>& tail,
    const std::vector<CanvasCommandPtr>& newCommands) {
  const fs::path path = _logPath(bundleFolder);
  QByteArray lines;
  try {
    lines = QByteArray::fromStdString(CanvasCommandCodec::encodeLogLines(newCommands));
  } catch (const std::exception& e) {
    return QtFuture::makeReadyFuture(Written{Status::failure(QString::fromUtf8(e.what())), std::nullopt});
  }
  const QString key = keyOf(bundleFolder);
  if (!queue_.isPending(key)) {
    // Nothing else is writing into the folder: the lines are handed to the system now, and
    // the tail is needed only for the whole file a missing or torn log takes instead.
    const AppendAttempt attempt = appendInPlace(bundleFolder, path, lines);
    if (!attempt.needsWholeFile || !attempt.status) return settledAppend(queue_, key, path, attempt);
    if (tail.empty()) return QtFuture::makeReadyFuture(Written{});
    return writeWholeLog(queue_, bundleFolder, tail);
  }
  // Behind other writes of the folder the append waits its turn, and the tail is kept
  // for it; the continuation and its wrappers copy their captures, and each copy of a
  // long tail would touch every command's count, so it is kept once.
  auto kept = std::make_shared<const std::vector<CanvasCommandPtr>>(tail);
  AtomicWriteQueue* const queue = &queue_;
  QFuture<AppendAttempt> attempt =
      queue_.synchronized<AppendAttempt>(key, [bundleFolder, path, lines]() -> QFuture<AppendAttempt> {
        return QtFuture::makeReadyFuture(appendInPlace(bundleFolder, path, lines));
      });
  auto promise = std::make_shared<QPromise<Written>>();
  promise->start();
  QFuture<Written> result = promise->future();
  attempt.then(
      queue, [queue, key, path, bundleFolder, kept = std::move(kept), promise](QFuture<AppendAttempt> done) {
        auto settle = [promise](Written written) {
          promise->addResult(std::move(written));
          promise->finish();
        };
        AppendAttempt outcome;
        try {
          outcome = done.result();
        } catch (const std::exception& e) {
          outcome = {Status::failure(QString::fromUtf8(e.what())), false};
        }
        if (!outcome.needsWholeFile || !outcome.status)
          return settle(settledAppend(*queue, key, path, outcome).result());
        if (kept->empty()) return settle({});
        writeWholeLog(*queue, bundleFolder, *kept).then(queue, settle);
      });
  return result;
}

QFuture<void> CanvasHistoryStore::discardCorruptLog(const fs::path& bundleFolder) {
  if (breadcrumb_) breadcrumb_(QStringLiteral("history.discarded"), qPath(bundleFolder));
  const fs::path path = _logPath(bundleFolder);
  return queue_.runInTurn<void>(keyOf(bundleFolder), [bundleFolder, path] {
    const Status removed = removeIfPresent(bundleFolder, path);
    if (!removed)
      logLine(kHistoryStoreTag, QStringLiteral("discard log fallito (non fatale): ") + removed.error());
  });
}

}  // namespace orv::ui
