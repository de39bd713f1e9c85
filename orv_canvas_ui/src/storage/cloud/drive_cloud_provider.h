#pragma once

// Google Drive as the library's replica ("drive"): the library stays in the local data
// root, and while switched on every saved or deleted project and every index file is
// mirrored to the user's Drive by the sync engine, one pass 20 s after the last request.
// It holds the sign-in (the browser round trip through the host's authoriser hook, the
// access token in memory, the refresh token in the host's secure store), raises the Drive
// notices, fetches a missing local file back from Drive, and hands the backup copy a
// client of its own. Offered only when the host gave a hook and an OAuth client id.

#include <qcoro/qcorotask.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/drive_client.h"
#include "orv_canvas_ui/src/storage/cloud/drive_oauth.h"
#include "orv_canvas_ui/src/storage/cloud/drive_sync_engine.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json_fwd.h"

namespace orv {
class Preferences;
class TimerService;
}  // namespace orv

namespace orv::ui {

class DriveCloudProvider final : public CloudProvider {
 public:
  using Gancio = std::function<QCoro::Task<std::optional<Json>>(Json request)>;
  using PrefsSource = std::function<std::shared_ptr<Preferences>()>;

  static constexpr const char* kEnabledKey = "orv_canvas_drive_enabled_v1";
  static constexpr std::int64_t debounceGiro = 20'000'000;  // microseconds

  DriveCloudProvider(TimerService& timers, PrefsSource prefs);

  QString id() const override { return QStringLiteral("drive"); }
  bool isPlatformSupported() const override { return static_cast<bool>(gancio_) && !clientId_.isEmpty(); }
  QCoro::Task<bool> isAvailable() override { co_return isPlatformSupported(); }
  QCoro::Task<bool> isEnabled() override;
  // On: "drive_unavailable: …" without hook or client id, "drive_unauthorized" when the
  // sign-in fails. Off: tokens and the Drive tree forgotten, the stored refresh token
  // deleted; outboxes and Drive's content stay.
  QCoro::Task<void> setEnabled(bool on) override;
  bool conservaCronologia() const override { return false; }

  bool exists(const std::filesystem::path& file) override;
  void ensureLocal(const std::filesystem::path& file) override;
  bool ensureLocalAndWait(const std::filesystem::path& file,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(8000)) override;
  void prefetchFiles(const std::vector<std::filesystem::path>& files) override;
  // A project's manifest whose outbox entry is done at an older revision than Drive's: the
  // newer one replaces it (the local one kept as its ".bak") and the entry moves to it.
  bool refreshIfNewer(const std::filesystem::path& file, std::chrono::milliseconds timeout) override;
  QCoro::Task<std::optional<QString>> readIndex(QString key, QString ns) override;
  QCoro::Task<void> writeIndex(QString key, QString text, QString ns) override;
  QCoro::Task<void> pullIndexes(QStringList keys) override;
  QCoro::Task<CloudUsage> usage() override;
  QCoro::Task<void> alSalvataggio(std::filesystem::path folder) override;
  QCoro::Task<void> allaCancellazione(std::filesystem::path folder) override;

  // The host's hook, OAuth client id and Google's hosts; the same values change nothing,
  // others drop the credential and the engine.
  void collega(Gancio gancio, QString clientId, DriveHosts hosts = {});
  const DriveHosts& hosts() const { return hosts_; }

  // A pass 20 s from now; later requests move the deadline of one not yet started.
  void pianificaGiro();
  // At the application's close, while it still lives: the running pass stops at its next
  // check and the Drive client, with its network thread, goes; the next use builds them
  // again.
  void ferma();
  // A client for the backup copy; none when not offered or no valid token can be had.
  QCoro::Task<std::shared_ptr<DriveClient>> clientPerCopia();

  // The browser sign-in; true when a token is installed.
  QCoro::Task<bool> autorizza();
  QCoro::Task<DriveRinnovo> _rinnovaConEsito();
  QCoro::Task<std::optional<DriveToken>> _rinnovaDaSegreto();
  QCoro::Task<DriveEsitoRinnovo> _rinnovaPerIlGiro();
  QCoro::Task<void> _conserva(std::optional<QString> refreshToken);
  QCoro::Task<DriveRisposta> _postToken(DriveForm form);

  // Whether the file is, or is now, local (fetched from Drive when only Drive has it).
  QCoro::Task<bool> materializza(std::filesystem::path file);
  QCoro::Task<bool> esisteRemoto(std::filesystem::path file);
  QCoro::Task<bool> aggiornaSeNuovo(std::filesystem::path file);

  std::shared_ptr<DriveAvviso> avviso() const { return avviso_; }
  std::shared_ptr<DriveCredenziale> credenziale();
  std::shared_ptr<DriveSyncEngine> engine();
  bool giroPianificato() const { return giroPianificato_; }
  // How many passes ran (tests and the log).
  int giriFatti() const { return giriFatti_; }
  // The last pass's report.
  const std::optional<DriveSyncReport>& ultimoGiro() const { return ultimo_; }

 private:
  QCoro::Task<std::optional<DriveFile>> _remoto(std::filesystem::path file);
  // Drive's "thumb.png" and "preview.png" of a local project with nothing to send whose
  // manifest on Drive is newer than the one here; nothing for a project only Drive holds.
  QCoro::Task<void> _immaginiSeNuove(std::filesystem::path folder);
  // Drive's "thumb.png" and "preview.png" of the folder in place of the local ones; one that
  // cannot be fetched is logged and left as it was.
  QCoro::Task<void> _scaricaImmagini(std::filesystem::path folder);
  QCoro::Task<bool> _catena(std::optional<QFuture<bool>> previous);
  QCoro::Task<void> _giro();
  void _pianificaTra(std::int64_t delayMicros);
  QCoro::Task<std::int64_t> _prossimaScadenza();
  // The work run on the user-interface thread for a worker that waits at most `timeout`.
  bool _dalWorker(QCoro::Task<bool> (DriveCloudProvider::*work)(std::filesystem::path),
                  const std::filesystem::path& file, std::chrono::milliseconds timeout);
  std::shared_ptr<Preferences> prefs() const { return prefs_ ? prefs_() : nullptr; }

  TimerService& timers_;
  PrefsSource prefs_;
  Gancio gancio_;
  QString clientId_;
  DriveHosts hosts_;
  std::shared_ptr<DriveAvviso> avviso_ = std::make_shared<DriveAvviso>(std::nullopt);
  std::optional<bool> abilitato_;
  std::shared_ptr<DriveCredenziale> cred_;
  std::shared_ptr<DriveSyncEngine> eng_;
  std::optional<QFuture<bool>> catenaGiri_;
  std::optional<std::int64_t> scadenza_;
  bool giroPianificato_ = false;
  int giriFatti_ = 0;
  std::optional<DriveSyncReport> ultimo_;
};

}  // namespace orv::ui
