#pragma once

// Turns a draft's stored frames into one shareable file: plans and composes the video
// frames in a temporary work folder "zr_video_<ms>", then encodes them as an animated GIF
// "zr_timelapse_<ms>.gif" on a worker. This platform has no native video encoder, so no
// MP4 is ever asked for and saving into a photo library answers "missing".

#include <qcoro/qcorotask.h>

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/replay_gif_encoder.h"
#include "orv_canvas_ui/src/features/portfolio/replay_video_composer.h"

namespace orv::ui {

struct ReplayExportResult {
  std::optional<QString> path;
  bool isGif = false;
  std::optional<QString> mp4Error;
};

// A run of equal composed paths: one GIF frame shown for `count` video frames.
struct ReplayRun {
  std::filesystem::path path;
  int count = 0;
};

class ReplayVideoExporter {
 public:
  static constexpr int kMaxGifFrames = 150;

  // Where the work folder and the result go, and the clock of their names; the system's
  // temporary folder and clock unless given.
  struct Luogo {
    std::filesystem::path tempFolder;
    std::function<std::int64_t()> nowMs;
  };
  static Luogo luogoDiSistema();

  // No path, not a GIF, for no frames. Composition errors are thrown after the work folder
  // is gone; a GIF that cannot be encoded gives no path.
  static QCoro::Task<ReplayExportResult> exportReplay(std::vector<ReplayFrame> frames,
                                                      std::function<void(double)> onProgress,
                                                      OpzioniVideo opzioni, Luogo luogo = luogoDiSistema());
  // Nothing on success, else the failure code; "missing" here, where no photo library is
  // reachable.
  static std::optional<QString> salvaNelleFoto(const QString& path);
  // Whether the platform encodes video natively (never here).
  static bool videoNativo() { return false; }

  // Consecutive equal paths merged into runs.
  static std::vector<ReplayRun> runsOf(const std::vector<std::filesystem::path>& paths);
  // At most 150 runs: for i in 0..149 the run round(i × (g − 1) / 149), halves up; the
  // delay of each, in hundredths, keeps the plan's length (at least 2).
  static std::vector<ReplayRun> keptRuns(const std::vector<ReplayRun>& runs);
  static std::vector<int> delaysOf(const std::vector<ReplayRun>& kept, std::size_t videoFrames, int fps);
};

}  // namespace orv::ui
