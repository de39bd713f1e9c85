#pragma once

// The studio's update service, one for the process. It reads the download site's
// manifest now and then (every 600 s, and on request) and publishes the release it
// describes when that is newer than the running build and was not set aside; on request
// it downloads the release, proves it with the manifest's SHA-256, extracts it into a
// stage folder (refusing an archive with any unsafe path before writing anything) and
// hands it to a script that waits for the studio to end, copies the stage over the
// installation and starts the new build. The service never ends the studio itself.

#include <qcoro/qcorotask.h>

#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json_fwd.h"
#include "zr_design/src/core/update/app_update.h"

namespace orv {
class Preferences;
}

namespace zr {

class UpdateService {
 public:
  static constexpr std::int64_t kPeriodMicros = 600'000'000;
  static constexpr const char* kManifestPath = "/downloads/manifest-canvas.json";
  static constexpr const char* kSkippedKey = "canvas_update_skipped";
  static constexpr const char* kAppliedKey = "canvas_update_applied";
  static constexpr const char* kArchiveName = "ZRDesign-update.zip";
  static constexpr const char* kStageName = "orv_canvas_update_stage";
  static constexpr const char* kScriptName = "orv_canvas_update.bat";
  static constexpr const char* kLauncherName = "orv_canvas_update.vbs";

  // Starts a program detached from the studio; false when it could not start.
  using DetachedStart = std::function<bool(const QString& program, const QStringList& arguments)>;
  // Where the running program lies and which process it is.
  struct Running {
    QString executable;
    qint64 pid = 0;
  };

  // The process's service, on Qt timers until a test hands it others.
  static UpdateService& instance();

  // For tests: the timers the periodic check runs on (none: Qt timers).
  void setTimers(orv::TimerService* timers);
  orv::TimerService& timers();
  // Where the skipped and applied releases are kept; a stored applied release newer than
  // the running build was not installed after all (the copy failed) and is forgotten.
  void setPreferences(std::shared_ptr<orv::Preferences> prefs);
  // The download site: "https://" and its host (a build setting; a developer run names the
  // stand-in of the back end), with the TLS trust its requests use.
  void setDownloadSite(QString origin, std::optional<QSslConfiguration> ssl = std::nullopt);
  const QString& downloadSite() const { return site_; }
  // For tests: the temporary folder, the detached start and the running program.
  void setTempFolder(QString folder) { temp_ = std::move(folder); }
  QString tempFolder() const;
  void setDetachedStart(DetachedStart start) { detached_ = std::move(start); }
  void setRunning(std::optional<Running> running) { running_ = std::move(running); }

  // The update found by the last check, none when it found nothing.
  orv::ValueNotifier<std::optional<AppUpdate>>& published() { return published_; }
  // The text of the last refused install, none when it failed otherwise or succeeded.
  const std::optional<QString>& lastFailure() const { return lastFailure_; }

  // Checks and publishes the result (left untouched when the same release is published).
  QCoro::Task<std::optional<AppUpdate>> refreshUpdateState();
  // Never fails: a manifest that cannot be read finds nothing.
  QCoro::Task<std::optional<AppUpdate>> checkForUpdate();
  std::optional<AppUpdate> updateFromManifest(const orv::Json& manifest) const;
  // True once the update script was started; the fraction 0..1 of the download is
  // reported while the server says how long the archive is.
  QCoro::Task<bool> downloadAndApply(AppUpdate update, std::function<void(double)> onProgress = {});
  // Why an install would be refused before downloading, none when it may go.
  std::optional<QString> preflightFailure(const AppUpdate& update) const;

  // (Re)starts the timer of refreshUpdateState.
  void startPeriodicCheck();
  void stopPeriodicCheck();
  void markVersionSkipped(const QString& version, std::int64_t buildNumber);
  void markVersionApplied(const QString& version, std::int64_t buildNumber);
  // Hides the banner; the release comes back with the next check.
  void dismissBanner() { published_.setValue(std::nullopt); }

  QString _resolveUrl(const QString& address) const;
  bool _isVersionDismissed(const QString& version, std::int64_t buildNumber) const;
  bool _applyWindowsUpdate(const QString& archivePath);
  // The update script and its hidden launcher, as written.
  static QByteArray scriptText(const QString& stage, const QString& install, const QString& exe, qint64 pid);
  static QByteArray launcherText(const QString& scriptPath);

  int checksRun() const { return checksRun_; }
  bool periodicRunning() const { return periodic_.isActive(); }
  // For tests: no checks run, no timer, nothing published, the default site.
  void resetForTest();

 private:
  UpdateService();
  // The running package's version and build number (0 when the build is no number).
  static std::pair<QString, std::int64_t> installed();
  void forgetAppliedIfNotInstalled();

  orv::TimerService* timers_ = nullptr;
  orv::TimerHandle periodic_;
  int checksRun_ = 0;
  int generation_ = 0;
  std::shared_ptr<orv::Preferences> prefs_;
  QString site_;
  std::optional<QSslConfiguration> ssl_;
  QString temp_;
  DetachedStart detached_;
  std::optional<Running> running_;
  orv::ValueNotifier<std::optional<AppUpdate>> published_;
  std::optional<QString> lastFailure_;
};

}  // namespace zr
