#pragma once

// The unclean-exit sentinel of the running session: the recent breadcrumbs of what the
// studio was doing, so a crash report can tell the last steps.

#include <QString>
#include <deque>
#include <optional>

namespace orv::ui {

struct SentinelBreadcrumb {
  QString phase;
  std::optional<QString> detail;
  // UTC, ISO 8601 with milliseconds.
  QString ts;
  friend bool operator==(const SentinelBreadcrumb&, const SentinelBreadcrumb&) = default;
};

class SessionSentinel {
 public:
  static constexpr std::size_t kMaxBreadcrumbs = 50;
  static constexpr int kMaxDetailLength = 200;

  // Appends a breadcrumb (a longer detail is cut to its first 200 characters), keeping
  // the newest 50. Never fails towards the caller.
  static void breadcrumb(const QString& phase, const std::optional<QString>& detail = std::nullopt);
  // Oldest first.
  static const std::deque<SentinelBreadcrumb>& recentBreadcrumbs();
};

}  // namespace orv::ui
