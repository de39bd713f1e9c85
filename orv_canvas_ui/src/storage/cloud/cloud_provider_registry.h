#pragma once

// The providers the library can live with on this platform, the one chosen, and the
// hooks a bundle save or deletion calls. "local" is always there and first; "icloud" is
// held but never offered; "drive" and "orvcloud" are registered by the code that builds
// them. The choice is kept in the plain preference "orv_canvas_cloud_provider_v1"; an
// unknown or unselectable stored id ("orvcloud", "icloud") reads as "local".
//
// Selectable: "local", then "drive" when registered and supported here. The maker's
// cloud is never selectable but can be switched on as a replica until it is retired.

#include <qcoro/qcorotask.h>

#include <QString>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/drive_oauth.h"
#include "platform/src/json/json_fwd.h"

namespace orv {
class Preferences;
class TimerService;
}  // namespace orv

namespace orv::ui {

class CanvasApi;

class CloudProviderRegistry {
 public:
  static constexpr const char* kProviderKey = "orv_canvas_cloud_provider_v1";

  static CloudProviderRegistry& instance();
  CloudProviderRegistry();

  // Holds the provider in its id's place ("local", "icloud", "drive", "orvcloud"); a held
  // one of that id is replaced, and stays chosen when it was. Another id is ignored.
  void registra(std::shared_ptr<CloudProvider> provider);
  // Back to "local" and "icloud" alone, nothing chosen, nothing linked: for a host that
  // goes, and for tests.
  void _azzera();

  std::vector<std::shared_ptr<CloudProvider>> selezionabili() const;
  // The selectable provider with that id, or none.
  std::shared_ptr<CloudProvider> _perId(const QString& id) const;
  // Any provider held under that id, offered or not.
  std::shared_ptr<CloudProvider> provider(const QString& id) const;
  bool offreReplica() const { return selezionabili().size() > 1; }
  std::vector<std::shared_ptr<CloudProvider>> repliche() const;
  // The replicas, then the maker's cloud when held and not among them.
  std::vector<std::shared_ptr<CloudProvider>> _replicantiAccendibili() const;
  std::shared_ptr<CloudProvider> _predefinito() const { return local_; }
  // The chosen provider, else "local". Safe from a worker.
  std::shared_ptr<CloudProvider> current() const;

  // The chosen provider; the first call reads the stored id.
  std::shared_ptr<CloudProvider> resolve(const Preferences& store);
  // As above with the linked preferences; the current provider while none are linked.
  std::shared_ptr<CloudProvider> resolve();
  // Stores and installs the id, then drops a backup choice that pointed at it. An id that
  // is not selectable, or a store that cannot save, throws and changes nothing.
  void select(const QString& id, Preferences& store);
  // Switches every other replica that is on off, then this one on (its failure is thrown
  // after the others were switched off); answers the ids switched off.
  QCoro::Task<std::vector<QString>> accendiSolo(std::shared_ptr<CloudProvider> provider);
  // Whether a backup destination with that id is ready; for Drive, after its sign-in.
  QCoro::Task<bool> preparaCopia(const QString& id);

  // Run by the storage gate after every start-up that installed the library's owner: keeps the
  // back-end client and preferences, links the maker's cloud provider to them (and schedules
  // its run, which does nothing while it is off), and puts the save and delete hooks into the
  // bundle store.
  void collegaApi(std::shared_ptr<CanvasApi> api, std::shared_ptr<Preferences> prefs);
  const std::shared_ptr<CanvasApi>& api() const { return api_; }
  const std::shared_ptr<Preferences>& preferenze() const { return prefs_; }

  // After a bundle save or a project deletion: the maker's cloud's handling, then Drive's,
  // then the backup copy, each on its own (one that fails is logged and the next runs).
  QCoro::Task<void> _alSalvataggio(std::filesystem::path folder);
  QCoro::Task<void> _allaCancellazione(std::filesystem::path folder);

  // Retires the maker's cloud once per installation: with "orvcloud" still stored as the
  // chosen provider, a last full run and an index probe while it is on, then it is switched
  // off, "local" stored and installed, and the marker "orv_canvas_uscita_orvcloud_v1" set.
  // False (nothing changed, the next start tries again) when the marker is set, another
  // provider is chosen, or the last run or the probe failed.
  QCoro::Task<bool> uscitaDaOrvCloud();

  // At the application's close: the replicas' network clients stop while it still lives.
  void fermaClient();
  // A Drive pass soon when Drive is the chosen library (what is due goes then, not at the
  // next save); nothing otherwise.
  void pianificaGiroDrive();

  // Mirrors the chosen provider's status.
  ValueNotifier<CloudSyncStatus>& status() { return status_; }

  // One step of the Drive authorisation and its result, as the host answers it.
  using DriveAuthorizerHook = std::function<QCoro::Task<std::optional<Json>>(Json request)>;
  // The host's Drive authorisation, OAuth client id and Google's hosts, handed to the
  // Drive provider (now, and when it is made).
  void collegaAutorizzazioneCloud(DriveAuthorizerHook hook, QString oauthClientId, DriveHosts hosts = {});
  const DriveHosts& driveHosts() const { return driveHosts_; }
  const DriveAuthorizerHook& driveAuthorizer() const { return driveAuthorizer_; }
  const QString& driveOAuthClientId() const { return driveOAuthClientId_; }

  // What runs once a replicating provider was switched on, when the host installed it.
  using AfterCloudEnabled = std::function<QCoro::Task<void>(CloudProvider& provider)>;
  void setAfterCloudEnabled(AfterCloudEnabled hook);
  bool hasAfterCloudEnabled() const { return static_cast<bool>(afterCloudEnabled_); }
  // Never throws: a failure is logged.
  QCoro::Task<void> eseguiAfterCloudEnabled(CloudProvider& provider);

 private:
  void _installa(std::shared_ptr<CloudProvider> provider);
  void _rifletti();
  // Hands Drive its sign-in and reads the stored choice again.
  void _collegaDrive();
  // A start resolves the provider before the host hands over Drive's sign-in, so "local"
  // stands in for a stored "drive" until Drive is selectable: then the stored one is
  // installed.
  void _rileggiScelta();
  // A backup never goes to the chosen provider: a backup choice of that id becomes "none".
  void _copiaAltrove(const QString& id, Preferences& store);
  void _installaCopia(TimerService& timers);

  std::shared_ptr<CloudProvider> local_, icloud_, drive_, orvcloud_;
  std::atomic<std::shared_ptr<CloudProvider>> installed_;
  ChangeNotifier::ListenerId listening_ = 0;
  ValueNotifier<CloudSyncStatus> status_{CloudSyncStatus::idle};
  std::shared_ptr<CanvasApi> api_;
  std::shared_ptr<Preferences> prefs_;
  DriveAuthorizerHook driveAuthorizer_;
  QString driveOAuthClientId_;
  DriveHosts driveHosts_;
  AfterCloudEnabled afterCloudEnabled_;
};

}  // namespace orv::ui
