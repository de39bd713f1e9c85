#include "orv_canvas_ui/src/telemetry/design_remote_trace.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QTimer>
#include <deque>
#include <exception>

#include "platform/src/http_session.h"
#include "platform/src/json.h"
#include "platform/src/logger.h"

namespace orv::ui {
namespace {

struct TraceState {
  std::shared_ptr<HttpSession> session;
  bool enabled = false;
  std::deque<QString> queue;
  QPointer<QTimer> timer;
};

TraceState& traceState() {
  static TraceState s;
  return s;
}

QCoro::Task<> post(std::shared_ptr<HttpSession> session, std::vector<QString> lines) {
  Json body = Json::object();
  Json array = Json::array();
  for (const QString& line : lines) array.push_back(line.toStdString());
  body["lines"] = std::move(array);
  try {
    HttpRequest request =
        httpRequest("POST", QStringLiteral("/debug/design-trace"), QByteArray::fromStdString(dumpJson(body)),
                    {{"Content-Type", "application/json"}});
    request.sendTimeoutMs = 8000;
    request.receiveTimeoutMs = 8000;
    co_await session->send(std::move(request));
  } catch (const std::exception& e) {
    logLine(u"[DesignRemoteTrace] ", QStringLiteral("invio fallito: ") + QString::fromUtf8(e.what()));
  }
}

void armTimer() {
  TraceState& s = traceState();
  if (!s.timer) {
    s.timer = new QTimer();
    s.timer->setSingleShot(true);
    QObject::connect(s.timer, &QTimer::timeout, [] { DesignRemoteTrace::flush(); });
  }
  if (!s.timer->isActive()) s.timer->start(DesignRemoteTrace::kSendAfterMs);
}

}  // namespace

void DesignRemoteTrace::setSession(std::shared_ptr<HttpSession> session) {
  traceState().session = std::move(session);
  if (!active()) traceState().queue.clear();
}

void DesignRemoteTrace::setEnabled(bool on) {
  traceState().enabled = on;
  if (!active()) traceState().queue.clear();
}

bool DesignRemoteTrace::active() {
  const TraceState& s = traceState();
  return s.enabled && s.session;
}

void DesignRemoteTrace::add(const QString& line) {
  if (!active()) return;
  TraceState& s = traceState();
  s.queue.push_back(line);
  while (s.queue.size() > kMaxQueued) s.queue.pop_front();
  armTimer();
}

void DesignRemoteTrace::flush() {
  TraceState& s = traceState();
  if (s.timer) s.timer->stop();
  if (!active()) {
    s.queue.clear();
    return;
  }
  while (!s.queue.empty()) {
    std::vector<QString> batch;
    while (!s.queue.empty() && batch.size() < kLinesPerBatch) {
      batch.push_back(std::move(s.queue.front()));
      s.queue.pop_front();
    }
    post(s.session, std::move(batch));
  }
}

std::vector<QString> DesignRemoteTrace::_queued() {
  const TraceState& s = traceState();
  return {s.queue.begin(), s.queue.end()};
}

void DesignRemoteTrace::_resetForTests() {
  TraceState& s = traceState();
  delete s.timer.data();
  s = TraceState{};
}

}  // namespace orv::ui
