#pragma once

// The providers the library can be replicated to on this platform, and the one installed.
// "local" is always first; the host registers any other before the settings read them.
// The choice is kept in the plain preference "orv_canvas_cloud_provider_v1".

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/src/json_fwd.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class CloudProvider;

class CloudProviderRegistry {
 public:
  static constexpr const char* kProviderKey = "orv_canvas_cloud_provider_v1";

  static CloudProviderRegistry& instance();
  CloudProviderRegistry();

  // Appends a provider; one with the id of a registered one replaces it in place.
  void registra(std::shared_ptr<CloudProvider> provider);
  // Back to "local" alone, nothing installed: for a host that goes, and for tests.
  void _azzera();

  std::vector<std::shared_ptr<CloudProvider>> selezionabili() const;
  // The selectable provider with that id, or none.
  std::shared_ptr<CloudProvider> _perId(const QString& id) const;
  // The installed provider; the first call reads the stored id, an unknown one is "local".
  std::shared_ptr<CloudProvider> resolve(const Preferences& store);
  // Stores and installs the id, then drops a backup choice that pointed at it. An id that
  // is not selectable, or a store that cannot save, throws and changes nothing.
  void select(const QString& id, Preferences& store);
  // Switches every other replicating provider that is on off, then this one on; answers
  // the ids switched off.
  QCoro::Task<std::vector<QString>> accendiSolo(std::shared_ptr<CloudProvider> provider);
  // Whether a backup destination with that id is ready; none exists on this platform.
  QCoro::Task<bool> preparaCopia(const QString& id);

  // One step of the Drive authorisation and its result, as the host answers it.
  using DriveAuthorizerHook = std::function<QCoro::Task<std::optional<Json>>(Json request)>;
  // The host's Drive authorisation and OAuth client id, kept for a Drive provider.
  void collegaAutorizzazioneCloud(DriveAuthorizerHook hook, QString oauthClientId);
  const DriveAuthorizerHook& driveAuthorizer() const { return driveAuthorizer_; }
  const QString& driveOAuthClientId() const { return driveOAuthClientId_; }

  // What runs once a replicating provider was switched on, when the host installed it.
  using AfterCloudEnabled = std::function<QCoro::Task<void>(CloudProvider& provider)>;
  void setAfterCloudEnabled(AfterCloudEnabled hook);
  bool hasAfterCloudEnabled() const { return static_cast<bool>(afterCloudEnabled_); }
  QCoro::Task<void> eseguiAfterCloudEnabled(CloudProvider& provider);

 private:
  std::vector<std::shared_ptr<CloudProvider>> providers_;
  std::shared_ptr<CloudProvider> installed_;
  DriveAuthorizerHook driveAuthorizer_;
  QString driveOAuthClientId_;
  AfterCloudEnabled afterCloudEnabled_;
};

}  // namespace orv::ui
