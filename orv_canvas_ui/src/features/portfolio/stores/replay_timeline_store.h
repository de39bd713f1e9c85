#pragma once

// The time-lapse of a draft: PNG frames named "f<ms>.png" in the "replay" folder of the
// draft's own folder, thinned to every other frame when their number passes a cap, with
// the thinning step in "passo.txt"; and the four device-wide time-lapse settings, kept
// under plain (not namespaced) preference keys.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/src/base/status.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class DraftsStore;

struct ReplaySettings {
  static constexpr const char* kEnabledKey = "orv_replay_enabled";
  static constexpr const char* kIntervalKey = "orv_replay_interval_ms";
  static constexpr const char* kMaxFramesKey = "orv_replay_max_frames";
  static constexpr const char* kMaxSideKey = "orv_replay_max_side";

  bool enabled = true;
  int intervalMs = 3000;
  int maxFrames = 400;
  int maxSide = 1080;

  ReplaySettings copyWith(bool newEnabled) const {
    ReplaySettings changed = *this;
    changed.enabled = newEnabled;
    return changed;
  }
  friend bool operator==(const ReplaySettings&, const ReplaySettings&) = default;
};

// One stored frame: its file and the capture millisecond its name carries.
struct ReplayFrame {
  std::filesystem::path path;
  std::int64_t ms = 0;
};

class ReplayTimelineStore {
 public:
  // The draft folder of an id, and the capture clock in milliseconds since the epoch.
  ReplayTimelineStore(std::function<std::filesystem::path(const QString&)> draftDirectory,
                      std::function<std::int64_t()> nowMs);
  // On a drafts store, at the system clock.
  explicit ReplayTimelineStore(const DraftsStore& drafts);

  // Not created.
  std::filesystem::path replayDirectory(const QString& draftId) const;
  std::vector<ReplayFrame> listFrames(const QString& draftId) const;
  int frameCount(const QString& draftId) const;
  // Nothing for empty bytes; else saveFrameIn on the draft's folder.
  Status saveFrame(const QString& draftId, const QByteArray& png, int maxFrames) const;
  Status saveFrameIn(const std::filesystem::path& folder, const QByteArray& png, int maxFrames) const;
  int passo(const QString& draftId) const;
  // The whole replay folder, step file included; nothing when there is none.
  Status deleteAll(const QString& draftId) const;

  // Frames, oldest first; empty when the folder does not exist. Names that do not read as
  // "f", a number and ".png" are no frames. A listing error is thrown as
  // std::filesystem::filesystem_error.
  static std::vector<ReplayFrame> listFramesIn(const std::filesystem::path& folder);
  // At least 1: a missing or unreadable file, or text that is no integer above 0, reads 1.
  static int passoIn(const std::filesystem::path& folder);
  // The quiet time before a capture, in microseconds: 4 s while the edit burst is younger
  // than 5 s, then 1.2 s.
  static std::int64_t attesaFoto(std::int64_t burstStartMs, std::int64_t nowMs);

  // Each missing or mistyped key takes its default.
  static ReplaySettings loadSettings(const Preferences& prefs);
  // Writes all four keys, in the order above.
  static Status saveSettings(Preferences& prefs, const ReplaySettings& settings);

 private:
  std::function<std::filesystem::path(const QString&)> draftDirectory_;
  std::function<std::int64_t()> nowMs_;
};

}  // namespace orv::ui
