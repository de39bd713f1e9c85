#include "orv_canvas_ui/src/telemetry/session_sentinel.h"

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrent>
#include <mutex>
#include <vector>

#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace fs = std::filesystem;

namespace {

constexpr QStringView kTag = u"[SessionSentinel] ";
constexpr int kWriteDelayMs = 400;
constexpr int kTombstonesKept = 20;
constexpr int kBreadcrumbsInTombstone = 20;
constexpr std::size_t kUploadsQueued = 10;
constexpr int kErrorReports = 5;

struct State {
  bool started = false;
  // None while the sentinel is off: never started, or its start failed.
  std::optional<fs::path> sessionFile;
  std::optional<fs::path> tombstoneFile;
  QString sessionId;
  bool clean = false;
  QString platform;
  std::optional<QString> appVersion;
  std::deque<SentinelBreadcrumb> crumbs;
  std::vector<Json> pendingUploads;
  std::optional<QString> route;
  std::shared_ptr<HttpSession> session;
  QTimer* timer = nullptr;
  int runningSaves = 0;
  bool cleanExitDeferred = false;
  int errorReportsLeft = kErrorReports;
  std::uint64_t writesTaken = 0;
};

State& state() {
  static State s;
  return s;
}

// Session texts are numbered when taken; a write never replaces a newer text on disk, so a
// delayed write finishing on a worker after a synchronous one cannot bring back an older
// state (a clean exit turned unclean again).
std::mutex writeMutex;
std::uint64_t writtenSerial = 0;

void log(const QString& what, const QString& error) {
  logLine(kTag, what + error);
}

QString nowIso() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

Json crumbJson(const SentinelBreadcrumb& crumb) {
  Json j = {{"phase", crumb.phase.toStdString()}};
  if (crumb.detail) j["detail"] = crumb.detail->toStdString();
  j["ts"] = crumb.ts.toStdString();
  return j;
}

Json crumbsJson(const std::deque<SentinelBreadcrumb>& crumbs, std::size_t last) {
  Json list = Json::array();
  const std::size_t from = crumbs.size() > last ? crumbs.size() - last : 0;
  for (std::size_t i = from; i < crumbs.size(); ++i) list.push_back(crumbJson(crumbs[i]));
  return list;
}

QByteArray sessionText() {
  const State& s = state();
  Json j = {
      {"sessionId", s.sessionId.toStdString()}, {"clean", s.clean}, {"platform", s.platform.toStdString()}};
  if (s.appVersion) j["appVersion"] = s.appVersion->toStdString();
  j["breadcrumbs"] = crumbsJson(s.crumbs, s.crumbs.size());
  return QByteArray::fromStdString(dumpJson(j));
}

Status writeNumbered(const fs::path& file, const QByteArray& text, std::uint64_t serial) {
  const std::lock_guard lock(writeMutex);
  if (serial < writtenSerial) return Status::success();
  AtomicWriteOptions options;
  options.keepBackup = false;
  Status written = writeFileAtomic(file, text, options);
  if (written.ok()) writtenSerial = serial;
  return written;
}

void flushSync() {
  State& s = state();
  if (s.timer) s.timer->stop();
  if (!s.sessionFile) return;
  const Status written = writeNumbered(*s.sessionFile, sessionText(), ++s.writesTaken);
  if (!written.ok()) log(QStringLiteral("flush sincrono fallito: "), written.error());
}

void writeLater() {
  State& s = state();
  if (!s.sessionFile) return;
  const fs::path file = *s.sessionFile;
  const QByteArray text = sessionText();
  const std::uint64_t serial = ++s.writesTaken;
  startUnawaited(u"ZR Design: ", QtConcurrent::run([file, text, serial] {
                   const Status written = writeNumbered(file, text, serial);
                   if (!written.ok()) log(QStringLiteral("flush fallito: "), written.error());
                 }));
}

void scheduleWrite() {
  State& s = state();
  if (!s.timer) {
    s.timer = new QTimer(QCoreApplication::instance());
    s.timer->setSingleShot(true);
    s.timer->setInterval(kWriteDelayMs);
    QObject::connect(s.timer, &QTimer::timeout, [] { writeLater(); });
  }
  if (!s.timer->isActive()) s.timer->start();
}

void addCrumb(const QString& phase, std::optional<QString> detail, bool trim = true) {
  State& s = state();
  s.crumbs.push_back({phase, std::move(detail), nowIso()});
  while (trim && s.crumbs.size() > SessionSentinel::kMaxBreadcrumbs) s.crumbs.pop_front();
}

void performCleanExit() {
  State& s = state();
  s.clean = true;
  addCrumb(QStringLiteral("sentinel.cleanExit"), std::nullopt, false);
  flushSync();
}

QString newSessionId() {
  const quint32 bits = QRandomGenerator::global()->generate() & 0xFFFF;
  const QString hex =
      QStringLiteral("%1%2").arg(bits >> 8, 2, 16, QChar('0')).arg(bits & 0xFF, 2, 16, QChar('0'));
  return QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + '-' + hex;
}

void appendTombstone(const Json& tombstone) {
  const State& s = state();
  if (!s.tombstoneFile) return;
  try {
    QStringList lines;
    QFile in(QString::fromStdU16String(s.tombstoneFile->u16string()));
    if (in.exists()) {
      if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(in.errorString().toStdString());
      for (const QString& line : QString::fromUtf8(in.readAll()).split('\n')) {
        if (!line.trimmed().isEmpty()) lines.push_back(line);
      }
    }
    lines.push_back(QString::fromStdString(dumpJson(tombstone)));
    while (lines.size() > kTombstonesKept) lines.pop_front();
    AtomicWriteOptions options;
    options.keepBackup = false;
    const Status written = writeFileAtomic(*s.tombstoneFile, (lines.join('\n') + '\n').toUtf8(), options);
    if (!written.ok()) throw std::runtime_error(written.error().toStdString());
  } catch (const std::exception& e) {
    log(QStringLiteral("scrittura tombstone fallita: "), QString::fromUtf8(e.what()));
  }
}

QCoro::Task<> uploadNow(Json tombstone, QString route, std::shared_ptr<HttpSession> session) {
  try {
    if (!session) {
      HttpSessionOptions options;
      options.defaultHeaders = {{"Content-Type", "application/json"}};
      session = std::make_shared<HttpSession>(options);
    }
    HttpRequest request = httpRequest("POST", route, QByteArray::fromStdString(dumpJson(tombstone)));
    request.sendTimeoutMs = 8000;
    request.receiveTimeoutMs = 8000;
    request.acceptAnyStatus = true;
    co_await session->send(std::move(request));
  } catch (const std::exception& e) {
    log(QStringLiteral("upload tombstone fallito: "), QString::fromUtf8(e.what()));
  }
}

void upload(Json tombstone) {
  State& s = state();
  if (s.route && !s.route->isEmpty()) {
    uploadNow(std::move(tombstone), *s.route, s.session);
  } else if (s.pendingUploads.size() < kUploadsQueued) {
    s.pendingUploads.push_back(std::move(tombstone));
  }
}

// A stored text, or the running one when the stored value is missing.
std::optional<std::string> storedText(const Json& stored, const char* key,
                                      const std::optional<QString>& running) {
  if (const auto it = stored.find(key); it != stored.end() && it->is_string()) return it->get<std::string>();
  if (running) return running->toStdString();
  return std::nullopt;
}

void reportPreviousSession() {
  const State& s = state();
  if (!s.sessionFile || !fs::exists(*s.sessionFile)) return;
  Json stored;
  try {
    QFile in(QString::fromStdU16String(s.sessionFile->u16string()));
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(in.errorString().toStdString());
    const QByteArray text = in.readAll();
    const std::optional<Json> parsed =
        parseJson(std::string_view(text.constData(), std::size_t(text.size())));
    if (!parsed) throw std::runtime_error("JSON non valido");
    stored = *parsed;
  } catch (const std::exception& e) {
    log(QStringLiteral("sessione precedente illeggibile: "), QString::fromUtf8(e.what()));
    return;
  }
  if (!stored.is_object() || stored.value("clean", Json()) == Json(true)) return;
  Json crumbs = Json::array();
  if (const auto it = stored.find("breadcrumbs"); it != stored.end() && it->is_array()) {
    const std::size_t from = it->size() > kBreadcrumbsInTombstone ? it->size() - kBreadcrumbsInTombstone : 0;
    for (std::size_t i = from; i < it->size(); ++i) crumbs.push_back((*it)[i]);
  }
  Json tombstone = {{"kind", "unclean_exit"}, {"sessionId", stored.value("sessionId", Json())}};
  tombstone["lastBreadcrumb"] = crumbs.empty() ? Json() : crumbs.back();
  tombstone["breadcrumbs"] = crumbs;
  tombstone["platform"] = *storedText(stored, "platform", s.platform);
  if (const auto version = storedText(stored, "appVersion", s.appVersion)) tombstone["appVersion"] = *version;
  tombstone["ts"] = nowIso().toStdString();
  appendTombstone(tombstone);
  upload(std::move(tombstone));
}

}  // namespace

void SessionSentinel::init(const fs::path& directory) {
  State& s = state();
  if (s.started) {
    s.clean = false;
    breadcrumb(QStringLiteral("sentinel.resume"));
    return;
  }
  s.started = true;
  try {
    const fs::path folder = directory / "zr_telemetry";
    fs::create_directories(folder);
    s.sessionFile = folder / "session_current.json";
    s.tombstoneFile = folder / "tombstones.jsonl";
    s.platform = QSysInfo::productType() + ' ' + QSysInfo::productVersion();
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty()) s.appVersion = version;
    reportPreviousSession();
    s.sessionId = newSessionId();
    s.clean = false;
    s.crumbs.clear();
    addCrumb(QStringLiteral("sentinel.start"), std::nullopt);
    flushSync();
  } catch (const std::exception& e) {
    s.sessionFile.reset();
    s.tombstoneFile.reset();
    log(QStringLiteral("init fallita (sentinella disattivata): "), QString::fromUtf8(e.what()));
  }
}

void SessionSentinel::breadcrumb(const QString& phase, const std::optional<QString>& detail) {
  State& s = state();
  bool cleanExitNow = false;
  const bool save = phase.startsWith(QLatin1String("save."));
  if (save && phase.endsWith(QLatin1String(".start"))) {
    ++s.runningSaves;
    RegistroTempiDisegno::salvataggio(true);
  } else if (save && (phase.endsWith(QLatin1String(".end")) || phase.endsWith(QLatin1String(".error")))) {
    RegistroTempiDisegno::salvataggio(false);
    if (s.runningSaves > 0) --s.runningSaves;
    cleanExitNow = s.runningSaves == 0 && s.cleanExitDeferred;
  }
  std::optional<QString> cut = detail;
  if (cut && cut->size() > kMaxDetailLength) cut->truncate(kMaxDetailLength);
  addCrumb(phase, std::move(cut));
  if (!s.sessionFile) return;
  if (phase.startsWith(QLatin1String("save")) || phase.startsWith(QLatin1String("replay")) ||
      phase.startsWith(QLatin1String("app."))) {
    flushSync();
  } else {
    scheduleWrite();
  }
  if (cleanExitNow) {
    s.cleanExitDeferred = false;
    performCleanExit();
  }
}

void SessionSentinel::cleanExit() {
  State& s = state();
  if (!s.sessionFile) return;
  if (s.runningSaves == 0) {
    performCleanExit();
  } else {
    s.cleanExitDeferred = true;
  }
}

void SessionSentinel::error(const QString& error, const QString& stack) {
  State& s = state();
  try {
    addCrumb(QStringLiteral("error"), error.left(300));
    if (s.errorReportsLeft <= 0) return;
    --s.errorReportsLeft;
    flushSync();
    Json tombstone = {{"kind", "uncaught_error"},
                      {"sessionId", s.sessionId.toStdString()},
                      {"error", error.left(600).toStdString()},
                      {"stack", stack.left(4000).toStdString()},
                      {"lastBreadcrumb", crumbJson(s.crumbs.back())},
                      {"breadcrumbs", crumbsJson(s.crumbs, kBreadcrumbsInTombstone)},
                      {"platform", s.platform.toStdString()}};
    if (s.appVersion) tombstone["appVersion"] = s.appVersion->toStdString();
    tombstone["ts"] = nowIso().toStdString();
    appendTombstone(tombstone);
    upload(std::move(tombstone));
  } catch (const std::exception& e) {
    log(QStringLiteral("error() fallita: "), QString::fromUtf8(e.what()));
  }
}

void SessionSentinel::configureUpload(std::optional<QString> route, std::shared_ptr<HttpSession> session) {
  State& s = state();
  s.route = std::move(route);
  s.session = std::move(session);
  std::vector<Json> waiting = std::exchange(s.pendingUploads, {});
  for (Json& tombstone : waiting) {
    if (s.route && !s.route->isEmpty()) {
      uploadNow(std::move(tombstone), *s.route, s.session);
    } else if (s.pendingUploads.size() < kUploadsQueued) {
      s.pendingUploads.push_back(std::move(tombstone));
    }
  }
}

const std::deque<SentinelBreadcrumb>& SessionSentinel::recentBreadcrumbs() {
  return state().crumbs;
}

int SessionSentinel::runningSaves() {
  return state().runningSaves;
}

void SessionSentinel::_flushPending() {
  State& s = state();
  if (s.timer && s.timer->isActive()) {
    s.timer->stop();
    writeLater();
  }
  QThreadPool::globalInstance()->waitForDone();
}

void SessionSentinel::_resetForTests() {
  _flushPending();
  State& s = state();
  QTimer* timer = std::exchange(s.timer, nullptr);
  delete timer;
  s = State();
  const std::lock_guard lock(writeMutex);
  writtenSerial = 0;
}

}  // namespace orv::ui
