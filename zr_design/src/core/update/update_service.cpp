#include "zr_design/src/core/update/update_service.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/src/base/logger.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "zr_design/src/core/api/versione_app.h"
#include "zr_design/src/core/update/update_integrity.h"

// The maker's download site: a build setting.
#ifndef ZR_UPDATE_DOWNLOAD_SITE
#define ZR_UPDATE_DOWNLOAD_SITE "https://downloads.velmora.design"
#endif

namespace zr {
namespace {

constexpr int kCheckTimeoutMs = 10'000;
constexpr int kDownloadTimeoutMs = 600'000;
// The archive is held whole in memory before it is written and proven.
constexpr qint64 kArchiveLimit = 1LL << 30;

const QString kRefusedAddress = QStringLiteral("Indirizzo di aggiornamento non accettato");
const QString kNoHash = QStringLiteral("Il manifest non ha l'impronta del file: aggiornamento non sicuro");
const QString kWrongHash = QStringLiteral("Il file scaricato non corrisponde all'impronta: scartato");
const QString kUnsafeArchive = QStringLiteral("Archivio con percorsi non validi: scartato");

// A present value of another type than the manifest's fails the read; null is missing.
const orv::Json* field(const orv::Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

QString text(const orv::Json& object, const char* key, const QString& fallback) {
  const orv::Json* value = field(object, key);
  if (!value) return fallback;
  if (!value->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
  return QString::fromStdString(value->get<std::string>());
}

std::int64_t whole(const orv::Json& object, const char* key) {
  const orv::Json* value = field(object, key);
  if (!value) return 0;
  if (!value->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
  if (value->is_number_integer()) return value->get<std::int64_t>();
  const double number = std::trunc(value->get<double>());
  if (!std::isfinite(number) || std::abs(number) > 9.0e18)
    throw std::runtime_error(std::string("\"") + key + "\" is out of range");
  return static_cast<std::int64_t>(number);
}

QStringList changelogOf(const orv::Json* value) {
  if (!value) return {};
  const auto asText = [](const orv::Json& entry) {
    return entry.is_string() ? QString::fromStdString(entry.get<std::string>())
                             : QString::fromStdString(entry.dump());
  };
  QStringList lines;
  if (value->is_array()) {
    for (const orv::Json& entry : *value) {
      const QString line = asText(entry);
      if (!line.isEmpty()) lines << line;
    }
    return lines;
  }
  if (value->is_string()) {
    const QString line = asText(*value).trimmed();
    return line.isEmpty() ? QStringList() : QStringList{line};
  }
  return {asText(*value)};
}

void logFailure(QStringView where, const std::exception& error) {
  orv::logLine(where, QString::fromUtf8(error.what()));
}

QString backslashed(QString path) {
  return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

}  // namespace

UpdateService::UpdateService() : site_(QStringLiteral(ZR_UPDATE_DOWNLOAD_SITE)) {}

UpdateService& UpdateService::instance() {
  static UpdateService service;
  return service;
}

void UpdateService::setTimers(orv::TimerService* timers) {
  periodic_.cancel();
  timers_ = timers;
}

orv::TimerService& UpdateService::timers() {
  static orv::QtTimerService qtTimers;
  return timers_ ? *timers_ : qtTimers;
}

void UpdateService::setPreferences(std::shared_ptr<orv::Preferences> prefs) {
  prefs_ = std::move(prefs);
  forgetAppliedIfNotInstalled();
}

void UpdateService::setDownloadSite(QString origin, std::optional<QSslConfiguration> ssl) {
  while (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
  site_ = std::move(origin);
  ssl_ = std::move(ssl);
}

QString UpdateService::tempFolder() const {
  return temp_.isEmpty() ? QDir::tempPath() : temp_;
}

std::pair<QString, std::int64_t> UpdateService::installed() {
  VersioneApp& app = VersioneApp::instance();
  app.pronta();
  bool ok = false;
  const qlonglong build = app.build().value_or(QString()).toLongLong(&ok);
  return {app.versione().value_or(QStringLiteral("0.0.0")), ok ? build : 0};
}

// The applied release is written before the script copies it; when the copy failed the
// old build starts again, and that release must be offered again.
void UpdateService::forgetAppliedIfNotInstalled() {
  if (!prefs_) return;
  const std::optional<QString> applied = prefs_->getString(QLatin1String(kAppliedKey));
  if (!applied || applied->isEmpty()) return;
  const qsizetype plus = applied->lastIndexOf(QLatin1Char('+'));
  const QString version = plus < 0 ? *applied : applied->left(plus);
  const std::int64_t build = plus < 0 ? 0 : applied->mid(plus + 1).toLongLong();
  const auto [localVersion, localBuild] = installed();
  if (isNewerRelease(version, localVersion, build, localBuild))
    (void)prefs_->remove(QLatin1String(kAppliedKey));
}

QCoro::Task<std::optional<AppUpdate>> UpdateService::refreshUpdateState() {
  ++checksRun_;
  const int generation = generation_;
  auto check = checkForUpdate();
  std::optional<AppUpdate> found = co_await std::move(check);
  // A check that began before a reset publishes nothing.
  if (generation != generation_) co_return found;
  const std::optional<AppUpdate>& shown = published_.value();
  const bool same =
      found && shown && found->version == shown->version && found->buildNumber == shown->buildNumber;
  if (!same) published_.setValue(found);
  co_return found;
}

QCoro::Task<std::optional<AppUpdate>> UpdateService::checkForUpdate() {
  try {
    orv::HttpSession session(
        orv::HttpSessionOptions{QString(), kCheckTimeoutMs, kCheckTimeoutMs, kCheckTimeoutMs, {}});
    session.setSslConfiguration(ssl_);
    orv::HttpRequest request = orv::httpRequest("GET", site_ + QLatin1String(kManifestPath));
    request.query = {{QStringLiteral("t"), QString::number(QDateTime::currentMSecsSinceEpoch())}};
    request.headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
    auto sent = session.send(std::move(request));
    const orv::HttpReply reply = co_await std::move(sent);
    if (reply.statusCode != 200 || reply.body.isEmpty()) co_return std::nullopt;
    const std::optional<orv::Json> manifest = reply.json();
    if (!manifest || !manifest->is_object()) throw std::runtime_error("the manifest is not a JSON object");
    const QString version = text(*manifest, "version", QStringLiteral("0.0.0"));
    const std::int64_t build = whole(*manifest, "build_number");
    const auto [localVersion, localBuild] = installed();
    if (!isNewerRelease(version, localVersion, build, localBuild)) co_return std::nullopt;
    if (_isVersionDismissed(version, build)) co_return std::nullopt;
    co_return updateFromManifest(*manifest);
  } catch (const std::exception& error) {
    logFailure(u"UpdateService.checkForUpdate error: ", error);
  }
  co_return std::nullopt;
}

std::optional<AppUpdate> UpdateService::updateFromManifest(const orv::Json& manifest) const {
  const orv::Json* platforms = field(manifest, "platforms");
  if (!platforms || !platforms->is_object()) return std::nullopt;
  const orv::Json* windows = field(*platforms, "windows");
  if (!windows || !windows->is_object()) return std::nullopt;
  AppUpdate update;
  update.version = text(manifest, "version", QStringLiteral("0.0.0"));
  update.buildNumber = whole(manifest, "build_number");
  update.releaseDate = text(manifest, "release_date", QString());
  const QString url = text(*windows, "url", QString());
  if (field(*windows, "url")) update.downloadUrl = _resolveUrl(url);
  update.sizeMb = whole(*windows, "size_mb");
  update.changelog = changelogOf(field(manifest, "changelog"));
  if (const orv::Json* sha = field(*windows, "sha256")) update.sha256 = parseSha256(*sha);
  return update;
}

std::optional<QString> UpdateService::preflightFailure(const AppUpdate& update) const {
  if (!update.downloadUrl || !isAllowedUpdateUrl(*update.downloadUrl, site_)) return kRefusedAddress;
  if (!update.sha256) return kNoHash;
  return std::nullopt;
}

QCoro::Task<bool> UpdateService::downloadAndApply(AppUpdate update, std::function<void(double)> onProgress) {
  lastFailure_.reset();
  if (!update.downloadUrl) co_return false;
  if (const std::optional<QString> refused = preflightFailure(update)) {
    lastFailure_ = refused;
    co_return false;
  }
  try {
    const QString archivePath = tempFolder() + QLatin1Char('/') + QLatin1String(kArchiveName);
    if (QFile::exists(archivePath) && !QFile::remove(archivePath))
      throw std::runtime_error("the old archive cannot be deleted");
    orv::HttpSession session(
        orv::HttpSessionOptions{QString(), kCheckTimeoutMs, kCheckTimeoutMs, kCheckTimeoutMs, {}});
    session.setSslConfiguration(ssl_);
    orv::HttpRequest request = orv::httpRequest("GET", *update.downloadUrl);
    request.receiveTimeoutMs = kDownloadTimeoutMs;
    request.maxBodyBytes = kArchiveLimit;
    if (onProgress) {
      request.onReceiveProgress = [onProgress](qint64 received, qint64 total) {
        if (total > 0) onProgress(double(received) / double(total));
      };
    }
    auto sent = session.send(std::move(request));
    const orv::HttpReply reply = co_await std::move(sent);
    QFile archive(archivePath);
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        archive.write(reply.body) != reply.body.size())
      throw std::runtime_error("the archive cannot be written");
    archive.close();
    if (fileMatchesSha256(archivePath, *update.sha256)) co_return _applyWindowsUpdate(archivePath);
    QFile::remove(archivePath);
    lastFailure_ = kWrongHash;
  } catch (const std::exception& error) {
    logFailure(u"UpdateService.downloadAndApply error: ", error);
  }
  co_return false;
}

bool UpdateService::_applyWindowsUpdate(const QString& archivePath) {
  try {
    const QString exe = running_ ? running_->executable : QCoreApplication::applicationFilePath();
    const qint64 pid = running_ ? running_->pid : QCoreApplication::applicationPid();
    const QString install = QFileInfo(exe).path();
    const QString temp = tempFolder();
    const QString stage = temp + QLatin1Char('/') + QLatin1String(kStageName);
    QDir(stage).removeRecursively();
    if (!QDir().mkpath(stage)) throw std::runtime_error("the stage folder cannot be made");
    QFile archive(archivePath);
    if (!archive.open(QIODevice::ReadOnly)) throw std::runtime_error("the archive cannot be read");
    if (!extractUpdateArchive(archive.readAll(), stage)) {
      QDir(stage).removeRecursively();
      lastFailure_ = kUnsafeArchive;
      return false;
    }
    const QString script = temp + QLatin1Char('/') + QLatin1String(kScriptName);
    const QString launcher = temp + QLatin1Char('/') + QLatin1String(kLauncherName);
    for (const auto& [path, bytes] : {std::pair{script, scriptText(stage, install, exe, pid)},
                                      std::pair{launcher, launcherText(script)}}) {
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
    }
    const DetachedStart start =
        detached_ ? detached_ : [](const QString& program, const QStringList& arguments) {
          return QProcess::startDetached(program, arguments);
        };
    if (!start(QStringLiteral("wscript.exe"), {launcher}))
      throw std::runtime_error("wscript.exe did not start");
    return true;
  } catch (const std::exception& error) {
    logFailure(u"UpdateService._applyWindowsUpdate error: ", error);
  }
  return false;
}

QByteArray UpdateService::scriptText(const QString& stage, const QString& install, const QString& exe,
                                     qint64 pid) {
  const QString s = backslashed(stage), i = backslashed(install), e = backslashed(exe);
  const QString p = QString::number(pid);
  const QStringList lines = {
      QStringLiteral("@echo off"),
      QStringLiteral(":wait_loop"),
      QStringLiteral("tasklist /FI \"PID eq %1\" /NH 2>NUL | findstr /C:\"%1\" >NUL 2>&1").arg(p),
      QStringLiteral("if not errorlevel 1 ("),
      QStringLiteral("  ping -n 2 127.0.0.1 >NUL"),
      QStringLiteral("  goto wait_loop"),
      QStringLiteral(")"),
      QStringLiteral("ping -n 3 127.0.0.1 >NUL"),
      QStringLiteral("xcopy /E /Y /Q \"%1\\*\" \"%2\\\"").arg(s, i),
      QStringLiteral("start \"\" \"%1\"").arg(e),
      QStringLiteral("rmdir /S /Q \"%1\"").arg(s),
      QStringLiteral("del \"%~f0\""),
  };
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toUtf8() + '\n';
  return bytes;
}

QByteArray UpdateService::launcherText(const QString& scriptPath) {
  return (QStringLiteral("CreateObject(\"Wscript.Shell\").Run \"cmd /c \"\"") + backslashed(scriptPath) +
          QStringLiteral("\"\"\", 0, False"))
      .toUtf8();
}

void UpdateService::startPeriodicCheck() {
  periodic_ = timers().periodic(kPeriodMicros, [this] { refreshUpdateState(); });
}

void UpdateService::stopPeriodicCheck() {
  periodic_.cancel();
}

void UpdateService::markVersionSkipped(const QString& version, std::int64_t buildNumber) {
  if (prefs_) (void)prefs_->setString(QLatin1String(kSkippedKey), releaseKey(version, buildNumber));
}

void UpdateService::markVersionApplied(const QString& version, std::int64_t buildNumber) {
  if (!prefs_) return;
  (void)prefs_->setString(QLatin1String(kAppliedKey), releaseKey(version, buildNumber));
  (void)prefs_->remove(QLatin1String(kSkippedKey));
}

QString UpdateService::_resolveUrl(const QString& address) const {
  if (address.startsWith(QLatin1String("http"))) return address;
  // "//host/path" names another host: joined onto the site it would pass for a path of it,
  // so it stays as given and the address check refuses it.
  if (address.startsWith(QLatin1String("//")) || address.startsWith(QLatin1String("\\\\"))) return address;
  return site_ + address;
}

bool UpdateService::_isVersionDismissed(const QString& version, std::int64_t buildNumber) const {
  if (!prefs_) return false;
  const QString key = releaseKey(version, buildNumber);
  return prefs_->getString(QLatin1String(kSkippedKey)) == key ||
         prefs_->getString(QLatin1String(kAppliedKey)) == key;
}

void UpdateService::resetForTest() {
  ++generation_;
  periodic_.cancel();
  checksRun_ = 0;
  published_.setValue(std::nullopt);
  lastFailure_.reset();
  prefs_.reset();
  site_ = QStringLiteral(ZR_UPDATE_DOWNLOAD_SITE);
  ssl_.reset();
  temp_.clear();
  detached_ = {};
  running_.reset();
}

}  // namespace zr
