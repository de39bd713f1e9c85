#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/copia_sicurezza.h"
#include "platform/src/preferences.h"

namespace orv::ui {

CloudProviderRegistry& CloudProviderRegistry::instance() {
  static CloudProviderRegistry registry;
  return registry;
}

CloudProviderRegistry::CloudProviderRegistry() {
  _azzera();
}

void CloudProviderRegistry::_azzera() {
  providers_ = {std::make_shared<LocalCloudProvider>()};
  installed_.reset();
  driveAuthorizer_ = {};
  driveOAuthClientId_.clear();
  afterCloudEnabled_ = {};
}

void CloudProviderRegistry::registra(std::shared_ptr<CloudProvider> provider) {
  if (!provider) return;
  for (auto& held : providers_) {
    if (held->id() != provider->id()) continue;
    if (installed_ == held) installed_ = provider;
    held = std::move(provider);
    return;
  }
  providers_.push_back(std::move(provider));
}

std::vector<std::shared_ptr<CloudProvider>> CloudProviderRegistry::selezionabili() const {
  return providers_;
}

std::shared_ptr<CloudProvider> CloudProviderRegistry::_perId(const QString& id) const {
  const auto it = std::find_if(providers_.begin(), providers_.end(),
                               [&id](const std::shared_ptr<CloudProvider>& p) { return p->id() == id; });
  return it == providers_.end() ? nullptr : *it;
}

std::shared_ptr<CloudProvider> CloudProviderRegistry::resolve(const Preferences& store) {
  if (!installed_) {
    const std::optional<QString> stored = store.getString(QString::fromLatin1(kProviderKey));
    installed_ = stored ? _perId(*stored) : nullptr;
    if (!installed_) installed_ = providers_.front();
  }
  return installed_;
}

void CloudProviderRegistry::select(const QString& id, Preferences& store) {
  std::shared_ptr<CloudProvider> provider = _perId(id);
  if (!provider) {
    QStringList ids;
    for (const auto& p : providers_) ids << p->id();
    throw std::invalid_argument(
        QStringLiteral("provider cloud non disponibile su questa piattaforma (selezionabili: %1)")
            .arg(ids.join(QStringLiteral(", ")))
            .toStdString());
  }
  const Status stored = store.setString(QString::fromLatin1(kProviderKey), id);
  if (!stored.ok()) throw std::runtime_error(stored.error().toStdString());
  installed_ = std::move(provider);
  CopiaSicurezza& copia = CopiaSicurezza::instance();
  copia.dimenticaScelta();
  if (copia.scelta(store) == id) copia.imposta(QStringLiteral("none"), store);
}

QCoro::Task<std::vector<QString>> CloudProviderRegistry::accendiSolo(
    std::shared_ptr<CloudProvider> provider) {
  std::vector<QString> spenti;
  // A copy: the list may change while a provider switches.
  const std::vector<std::shared_ptr<CloudProvider>> all = providers_;
  for (const auto& other : all) {
    if (other == provider || !other->replica()) continue;
    if (!co_await other->isEnabled()) continue;
    co_await other->setEnabled(false);
    spenti.push_back(other->id());
  }
  co_await provider->setEnabled(true);
  if (provider->replica()) co_await eseguiAfterCloudEnabled(*provider);
  co_return spenti;
}

void CloudProviderRegistry::collegaAutorizzazioneCloud(DriveAuthorizerHook hook, QString oauthClientId) {
  driveAuthorizer_ = std::move(hook);
  driveOAuthClientId_ = std::move(oauthClientId);
}

void CloudProviderRegistry::setAfterCloudEnabled(AfterCloudEnabled hook) {
  afterCloudEnabled_ = std::move(hook);
}

QCoro::Task<void> CloudProviderRegistry::eseguiAfterCloudEnabled(CloudProvider& provider) {
  if (!afterCloudEnabled_) co_return;
  // A copy: the hook may be replaced while it runs.
  const AfterCloudEnabled hook = afterCloudEnabled_;
  co_await hook(provider);
}

QCoro::Task<bool> CloudProviderRegistry::preparaCopia(const QString& id) {
  co_return CopiaSicurezza::supportata(id);
}

QCoro::Task<void> CloudProvider::scriviImpostazioni(const QString& name, QByteArray) {
  throw std::runtime_error("il provider " + id().toStdString() +
                           " non ha una cartella delle impostazioni per " + name.toStdString());
  co_return;
}

}  // namespace orv::ui
