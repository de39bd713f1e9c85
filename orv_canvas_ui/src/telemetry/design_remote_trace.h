#pragma once

// The remote design trace: records of numbers (gesture timings, fallbacks, memory) queued as
// trace lines {"ts", "where", "fields"} and posted in batches to the back end's
// "/debug/design-trace" route. It runs only once start-up has given it the back end's
// session and switched it on; until then every line is dropped.

#include <qcoro/qcorotask.h>

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv {
class HttpSession;
class TimerService;
}  // namespace orv

namespace orv::ui {

// Process-wide, every operation static and on the user-interface thread. One post is in
// flight at a time; a failed post goes to the debug log and gives back at most 40 lines.
class DesignRemoteTrace {
 public:
  static constexpr std::size_t kFlushAtLines = 24;
  static constexpr int kFlushAfterMs = 2000;
  static constexpr int kRetryAfterMs = 3000;
  static constexpr std::size_t kKeptAfterFailure = 40;
  static constexpr std::size_t kNoneKeptFrom = 200;

  static void setSession(std::shared_ptr<HttpSession> session);
  static void setEnabled(bool on);
  static bool active();
  // The timers of the batching; the process's Qt timers when none.
  static void setTimers(TimerService* timers);

  // Queues one record under its kind; 24 pending lines are posted at once, fewer after 2 s.
  static void enqueueNumeri(const QString& kind, const Json& record);
  // Posts every pending line now, unless a post is under way.
  static QCoro::Task<> _flush();

  // The lines waiting to be posted (tests).
  static std::vector<Json> _pending();
  static bool _sending();
  static void _resetForTests();
};

}  // namespace orv::ui
