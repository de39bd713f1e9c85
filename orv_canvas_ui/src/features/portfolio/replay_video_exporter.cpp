#include "orv_canvas_ui/src/features/portfolio/replay_video_exporter.h"

#include <QDateTime>
#include <QDir>
#include <cmath>
#include <exception>
#include <system_error>

#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace fs = std::filesystem;

namespace {

void removeWorkFolder(const fs::path& folder) {
  std::error_code error;
  fs::remove_all(folder, error);
  if (error) logLine(u"[timelapse] pulizia cartella video: ", QString::fromStdString(error.message()));
}

}  // namespace

ReplayVideoExporter::Luogo ReplayVideoExporter::luogoDiSistema() {
  return {QDir::tempPath().toStdU16String(), [] { return QDateTime::currentMSecsSinceEpoch(); }};
}

std::vector<ReplayRun> ReplayVideoExporter::runsOf(const std::vector<fs::path>& paths) {
  std::vector<ReplayRun> runs;
  for (const fs::path& path : paths) {
    if (!runs.empty() && runs.back().path == path) {
      ++runs.back().count;
    } else {
      runs.push_back({path, 1});
    }
  }
  return runs;
}

std::vector<ReplayRun> ReplayVideoExporter::keptRuns(const std::vector<ReplayRun>& runs) {
  if (runs.size() <= static_cast<std::size_t>(kMaxGifFrames)) return runs;
  const std::int64_t g = static_cast<std::int64_t>(runs.size());
  const std::int64_t d = kMaxGifFrames - 1;
  std::vector<ReplayRun> kept;
  kept.reserve(kMaxGifFrames);
  for (std::int64_t i = 0; i < kMaxGifFrames; ++i) {
    kept.push_back(runs[static_cast<std::size_t>((2 * i * (g - 1) + d) / (2 * d))]);
  }
  return kept;
}

std::vector<int> ReplayVideoExporter::delaysOf(const std::vector<ReplayRun>& kept, std::size_t videoFrames,
                                               int fps) {
  std::size_t keptFrames = 0;
  for (const ReplayRun& run : kept) keptFrames += static_cast<std::size_t>(run.count);
  const double r = keptFrames > 0 ? static_cast<double>(videoFrames) / static_cast<double>(keptFrames) : 1.0;
  std::vector<int> delays;
  delays.reserve(kept.size());
  for (const ReplayRun& run : kept) {
    delays.push_back(std::max(static_cast<int>(std::lround(run.count * r * 100.0 / fps)), 2));
  }
  return delays;
}

QCoro::Task<ReplayExportResult> ReplayVideoExporter::exportReplay(std::vector<ReplayFrame> frames,
                                                                  std::function<void(double)> onProgress,
                                                                  OpzioniVideo opzioni, Luogo luogo) {
  ReplayExportResult result;
  if (frames.empty()) co_return result;
  const std::int64_t t = luogo.nowMs();
  const fs::path work = luogo.tempFolder / QStringLiteral("zr_video_%1").arg(t).toStdU16String();
  std::exception_ptr failure;
  try {
    std::error_code error;
    fs::create_directories(work, error);
    if (error) throw std::runtime_error("zr_video: " + error.message());
    const PianoVideo piano = pianoVideo(static_cast<int>(frames.size()), opzioni.durata);
    QCoro::Task<VideoComposto> composing = componiTutti(frames, piano, opzioni, work, onProgress);
    const VideoComposto composto = co_await std::move(composing);
    const std::vector<ReplayRun> kept = keptRuns(runsOf(composto.paths));
    const std::vector<int> delays = delaysOf(kept, composto.paths.size(), piano.fps);
    _GifJob job;
    job.delays = delays;
    for (const ReplayRun& run : kept) {
      const std::optional<QByteArray> bytes = readWholeFile(run.path);
      if (!bytes) throw std::runtime_error("composed frame unreadable: " + utf8Path(run.path));
      job.frames.push_back(*bytes);
    }
    result.isGif = true;
    auto encode = [job = std::move(job)] { return _encodeGif(job); };
    const std::optional<QByteArray> gif = co_await runOnWorker(std::move(encode));
    if (gif && !gif->isEmpty()) {
      const fs::path target =
          luogo.tempFolder / QStringLiteral("zr_timelapse_%1.gif").arg(t).toStdU16String();
      if (const Status written = writeFileAtomic(target, *gif); !written) {
        throw std::runtime_error(written.error().toStdString());
      }
      result.path = qPath(target);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  removeWorkFolder(work);
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

std::optional<QString> ReplayVideoExporter::salvaNelleFoto(const QString&) {
  return QStringLiteral("missing");
}

}  // namespace orv::ui
