#include "orv_canvas_ui/src/telemetry/session_sentinel.h"

#include <QDateTime>

namespace orv::ui {

namespace {
// Process-wide: one session per run.
std::deque<SentinelBreadcrumb>& breadcrumbs() {
  static std::deque<SentinelBreadcrumb> list;
  return list;
}
}  // namespace

void SessionSentinel::breadcrumb(const QString& phase, const std::optional<QString>& detail) {
  std::optional<QString> cut = detail;
  if (cut && cut->size() > kMaxDetailLength) cut->truncate(kMaxDetailLength);
  auto& list = breadcrumbs();
  list.push_back({phase, std::move(cut), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)});
  while (list.size() > kMaxBreadcrumbs) list.pop_front();
}

const std::deque<SentinelBreadcrumb>& SessionSentinel::recentBreadcrumbs() {
  return breadcrumbs();
}

}  // namespace orv::ui
