#pragma once

// The editor's remote trace: debug lines about what the editor does, posted in batches to
// the back end's trace route. It runs only once start-up has given it the back end's
// session and switched it on; until then every line is dropped.

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

namespace orv {
class HttpSession;
}

namespace orv::ui {

// Process-wide, every operation static and on the user-interface thread; a failed post
// goes to the debug log and its lines are dropped.
class DesignRemoteTrace {
 public:
  static constexpr std::size_t kLinesPerBatch = 200;
  // Lines kept while a post runs; the oldest go first beyond this.
  static constexpr std::size_t kMaxQueued = 2000;
  static constexpr int kSendAfterMs = 1000;

  static void setSession(std::shared_ptr<HttpSession> session);
  static void setEnabled(bool on);
  static bool active();
  // Queues the line and has the queue posted within a second.
  static void add(const QString& line);
  // Posts what is queued now, in batches.
  static void flush();

  // What is queued and not yet posted (tests).
  static std::vector<QString> _queued();
  static void _resetForTests();
};

}  // namespace orv::ui
