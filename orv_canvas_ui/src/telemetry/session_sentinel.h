#pragma once

// The unclean-exit sentinel of the running session: the recent breadcrumbs of what the
// studio was doing, kept in a small session file, so the next start can report a run that
// ended badly, and errors reported as they happen, to the back end's tombstone route.

#include <QString>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

namespace orv {
class HttpSession;
}

namespace orv::ui {

struct SentinelBreadcrumb {
  QString phase;
  std::optional<QString> detail;
  // UTC, ISO 8601 with milliseconds.
  QString ts;
  friend bool operator==(const SentinelBreadcrumb&, const SentinelBreadcrumb&) = default;
};

// Process-wide, every operation static; none fails towards its caller (failures go to the
// debug log).
class SessionSentinel {
 public:
  static constexpr std::size_t kMaxBreadcrumbs = 50;
  static constexpr int kMaxDetailLength = 200;

  // Starts the sentinel in "zr_telemetry" inside the folder: reports the previous session
  // when it did not end cleanly, then starts a new session and writes its file. A second
  // call only marks the session running again ("sentinel.resume").
  static void init(const std::filesystem::path& directory);
  // Appends a breadcrumb (a longer detail is cut to its first 200 characters), keeping
  // the newest 50, and has the session file written (at once for save, replay and "app."
  // phases, else within 400 ms). Saves are counted by their "save.*.start" and
  // "save.*.end" / "save.*.error" breadcrumbs.
  static void breadcrumb(const QString& phase, const std::optional<QString>& detail = std::nullopt);
  // Marks the session ended cleanly, once no save is running.
  static void cleanExit();
  // An error that reached the error hooks: a breadcrumb, and for the first 5 of a run a
  // tombstone written and sent.
  static void error(const QString& error, const QString& stack);
  // The tombstone route (a full address) and the session to post on; sends what waited.
  static void configureUpload(std::optional<QString> route, std::shared_ptr<HttpSession> session);
  // Oldest first.
  static const std::deque<SentinelBreadcrumb>& recentBreadcrumbs();
  // Saves started and not yet ended: a clean exit asked for now waits for them.
  static int runningSaves();

  // Runs a pending delayed session write now (tests).
  static void _flushPending();
  // Back to the state before any start (tests only).
  static void _resetForTests();
};

}  // namespace orv::ui
