#include "orv_canvas_ui/src/features/portfolio/stores/replay_timeline_store.h"

#include <QDateTime>
#include <algorithm>
#include <system_error>

#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace fs = std::filesystem;

namespace {

const char* const kPassoFile = "passo.txt";

QString frameName(std::int64_t ms) {
  return QStringLiteral("f%1.png").arg(ms);
}

// The capture millisecond of a frame file's name, or nothing for a file that is no frame.
std::optional<std::int64_t> frameMs(const fs::path& file) {
  const QString name = qPath(file.filename());
  if (name.size() < 5 || !name.endsWith(QLatin1String(".png"))) return std::nullopt;
  bool ok = false;
  const qint64 ms = name.mid(1, name.size() - 5).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return ms;
}

int intOf(const Preferences& prefs, const char* key, int fallback) {
  const std::optional<qint64> stored = prefs.getInt(QString::fromLatin1(key));
  if (!stored || *stored < INT32_MIN || *stored > INT32_MAX) return fallback;
  return static_cast<int>(*stored);
}

}  // namespace

ReplayTimelineStore::ReplayTimelineStore(std::function<fs::path(const QString&)> draftDirectory,
                                         std::function<std::int64_t()> nowMs)
    : draftDirectory_(std::move(draftDirectory)), nowMs_(std::move(nowMs)) {}

ReplayTimelineStore::ReplayTimelineStore(const DraftsStore& drafts)
    : ReplayTimelineStore([&drafts](const QString& id) { return drafts.draftDirectory(id); },
                          [] { return QDateTime::currentMSecsSinceEpoch(); }) {}

fs::path ReplayTimelineStore::replayDirectory(const QString& draftId) const {
  return draftDirectory_(draftId) / "replay";
}

std::vector<ReplayFrame> ReplayTimelineStore::listFrames(const QString& draftId) const {
  return listFramesIn(replayDirectory(draftId));
}

int ReplayTimelineStore::frameCount(const QString& draftId) const {
  return static_cast<int>(listFrames(draftId).size());
}

Status ReplayTimelineStore::saveFrame(const QString& draftId, const QByteArray& png, int maxFrames) const {
  if (png.isEmpty()) return Status::success();
  return saveFrameIn(replayDirectory(draftId), png, maxFrames);
}

Status ReplayTimelineStore::saveFrameIn(const fs::path& folder, const QByteArray& png, int maxFrames) const {
  if (png.isEmpty()) return Status::success();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    return Status::failure(QStringLiteral("replay folder: ") + QString::fromStdString(error.message()));
  std::int64_t t = nowMs_();
  fs::path file = folder / frameName(t).toStdU16String();
  while (fs::exists(file, error)) file = folder / frameName(++t).toStdU16String();
  if (const Status written = writeFileAtomic(file, png); !written) return written;

  std::vector<ReplayFrame> frames;
  try {
    frames = listFramesIn(folder);
  } catch (const fs::filesystem_error& e) {
    return Status::failure(QStringLiteral("replay listing: ") + QString::fromLocal8Bit(e.what()));
  }
  const int storedStep = passoIn(folder);
  int step = storedStep;
  const std::size_t cap = static_cast<std::size_t>(std::max(maxFrames, 2));
  while (frames.size() > cap) {
    std::vector<ReplayFrame> kept;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (i % 2 == 0 || i + 1 == frames.size()) {
        kept.push_back(frames[i]);
      } else {
        fs::remove(frames[i].path, error);  // a frame that stays is dropped from the list all the same
      }
    }
    frames = std::move(kept);
    step *= 2;
  }
  if (step == storedStep) return Status::success();
  return writeFileAtomic(folder / kPassoFile, QByteArray::number(step));
}

int ReplayTimelineStore::passo(const QString& draftId) const {
  return passoIn(replayDirectory(draftId));
}

Status ReplayTimelineStore::deleteAll(const QString& draftId) const {
  const fs::path folder = replayDirectory(draftId);
  std::error_code error;
  if (!fs::exists(folder, error)) return Status::success();
  // Only a real folder of the draft: a link named "replay" is removed, never followed.
  if (!isOwnFolder(folder.parent_path(), folder)) {
    fs::remove(folder, error);
  } else {
    fs::remove_all(folder, error);
  }
  if (error)
    return Status::failure(QStringLiteral("replay delete: ") + QString::fromStdString(error.message()));
  return Status::success();
}

std::vector<ReplayFrame> ReplayTimelineStore::listFramesIn(const fs::path& folder) {
  std::vector<ReplayFrame> frames;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return frames;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file(error)) continue;
    if (const std::optional<std::int64_t> ms = frameMs(entry.path())) frames.push_back({entry.path(), *ms});
  }
  std::sort(frames.begin(), frames.end(),
            [](const ReplayFrame& a, const ReplayFrame& b) { return a.ms < b.ms; });
  return frames;
}

int ReplayTimelineStore::passoIn(const fs::path& folder) {
  const std::optional<QByteArray> text = readWholeFile(folder / kPassoFile);
  if (!text) return 1;
  bool ok = false;
  const int step = QString::fromUtf8(*text).trimmed().toInt(&ok);
  return ok && step >= 1 ? step : 1;
}

std::int64_t ReplayTimelineStore::attesaFoto(std::int64_t burstStartMs, std::int64_t nowMs) {
  return nowMs - burstStartMs < 5000 ? 4'000'000 : 1'200'000;
}

ReplaySettings ReplayTimelineStore::loadSettings(const Preferences& prefs) {
  ReplaySettings settings;
  settings.enabled =
      prefs.getBool(QString::fromLatin1(ReplaySettings::kEnabledKey)).value_or(settings.enabled);
  settings.intervalMs = intOf(prefs, ReplaySettings::kIntervalKey, settings.intervalMs);
  settings.maxFrames = intOf(prefs, ReplaySettings::kMaxFramesKey, settings.maxFrames);
  settings.maxSide = intOf(prefs, ReplaySettings::kMaxSideKey, settings.maxSide);
  return settings;
}

Status ReplayTimelineStore::saveSettings(Preferences& prefs, const ReplaySettings& settings) {
  for (const Status& written :
       {prefs.setBool(QString::fromLatin1(ReplaySettings::kEnabledKey), settings.enabled),
        prefs.setInt(QString::fromLatin1(ReplaySettings::kIntervalKey), settings.intervalMs),
        prefs.setInt(QString::fromLatin1(ReplaySettings::kMaxFramesKey), settings.maxFrames),
        prefs.setInt(QString::fromLatin1(ReplaySettings::kMaxSideKey), settings.maxSide)}) {
    if (!written) return written;
  }
  return Status::success();
}

}  // namespace orv::ui
