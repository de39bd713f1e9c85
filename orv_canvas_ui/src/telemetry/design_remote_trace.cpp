#include "orv_canvas_ui/src/telemetry/design_remote_trace.h"

#include <QDateTime>
#include <deque>
#include <exception>

#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

struct TraceState {
  std::shared_ptr<HttpSession> session;
  bool enabled = false;
  std::deque<Json> pending;
  TimerHandle timer;
  bool sending = false;
  TimerService* timers = nullptr;
};

TraceState& traceState() {
  static TraceState s;
  return s;
}

TimerService& traceTimers() {
  static QtTimerService qtTimers;
  TraceState& s = traceState();
  return s.timers ? *s.timers : qtTimers;
}

void flushAfter(int ms) {
  traceState().timer = traceTimers().oneShot(std::int64_t(ms) * 1000, [] { DesignRemoteTrace::_flush(); });
}

}  // namespace

void DesignRemoteTrace::setSession(std::shared_ptr<HttpSession> session) {
  traceState().session = std::move(session);
}

void DesignRemoteTrace::setEnabled(bool on) {
  traceState().enabled = on;
}

bool DesignRemoteTrace::active() {
  const TraceState& s = traceState();
  return s.enabled && s.session;
}

void DesignRemoteTrace::setTimers(TimerService* service) {
  traceState().timers = service;
}

void DesignRemoteTrace::enqueueNumeri(const QString& kind, const Json& record) {
  if (!active()) return;
  TraceState& s = traceState();
  Json line = Json::object();
  line["ts"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
  line["where"] = kind.toStdString();
  line["fields"] = record;
  s.pending.push_back(std::move(line));
  if (s.pending.size() >= kFlushAtLines) {
    _flush();
  } else if (!s.timer.isActive()) {
    flushAfter(kFlushAfterMs);
  }
}

QCoro::Task<> DesignRemoteTrace::_flush() {
  TraceState& s = traceState();
  s.timer.cancel();
  if (s.sending || s.pending.empty() || !s.session) co_return;
  s.sending = true;
  Json batch = Json::array();
  for (Json& line : s.pending) batch.push_back(std::move(line));
  s.pending.clear();
  const std::shared_ptr<HttpSession> session = s.session;
  try {
    Json body = Json::object();
    body["lines"] = batch;
    HttpRequest request =
        httpRequest("POST", QStringLiteral("/debug/design-trace"), QByteArray::fromStdString(dumpJson(body)),
                    {{"Content-Type", "application/json"}});
    request.sendTimeoutMs = 8000;
    request.receiveTimeoutMs = 8000;
    co_await session->send(std::move(request));
  } catch (const std::exception& e) {
    logLine(u"[ZRDesign] ", QStringLiteral("remote trace upload failed: ") + QString::fromUtf8(e.what()));
    // Only the oldest lines of the batch come back, and none while the queue is long.
    if (s.pending.size() < kNoneKeptFrom) {
      const std::size_t kept = std::min(kKeptAfterFailure, batch.size());
      for (std::size_t i = kept; i-- > 0;) s.pending.push_front(batch[i]);
    }
  }
  s.sending = false;
  if (!s.pending.empty()) flushAfter(kRetryAfterMs);
}

std::vector<Json> DesignRemoteTrace::_pending() {
  const TraceState& s = traceState();
  return {s.pending.begin(), s.pending.end()};
}

bool DesignRemoteTrace::_sending() {
  return traceState().sending;
}

void DesignRemoteTrace::_resetForTests() {
  traceState() = TraceState{};
}

}  // namespace orv::ui
