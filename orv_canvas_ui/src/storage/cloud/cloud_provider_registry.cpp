#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"

#include <QStringList>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/cloud/bundle_hooks.h"
#include "orv_canvas_ui/src/storage/cloud/copia_sicurezza.h"
#include "orv_canvas_ui/src/storage/cloud/drive_cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_cloud_provider.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

// Runs one provider's part of a hook; its failure is logged so the next part still runs.
QCoro::Task<void> guarded(std::shared_ptr<CloudProvider> provider, bool save, std::filesystem::path folder) {
  if (!provider) co_return;
  try {
    QCoro::Task<void> handling = save ? provider->alSalvataggio(folder) : provider->allaCancellazione(folder);
    co_await std::move(handling);
  } catch (const std::exception& e) {
    logLine(u"CloudProviderRegistry: ", QStringLiteral("%1 di %2 fallito: ")
                                                .arg(save ? QStringLiteral("gancio post-salvataggio")
                                                          : QStringLiteral("gancio post-cancellazione"),
                                                     provider->id()) +
                                            QString::fromUtf8(e.what()));
  }
}

}  // namespace

CloudProviderRegistry& CloudProviderRegistry::instance() {
  static CloudProviderRegistry registry;
  return registry;
}

CloudProviderRegistry::CloudProviderRegistry() {
  _azzera();
}

void CloudProviderRegistry::_azzera() {
  if (const std::shared_ptr<CloudProvider> old = installed_.load(); old && listening_)
    old->status().removeListener(listening_);
  listening_ = 0;
  local_ = std::make_shared<LocalCloudProvider>();
  icloud_ = std::make_shared<IcloudCloudProvider>();
  drive_.reset();
  orvcloud_.reset();
  installed_.store(nullptr);
  status_.setValue(CloudSyncStatus::idle);
  api_.reset();
  prefs_.reset();
  driveAuthorizer_ = {};
  driveOAuthClientId_.clear();
  driveHosts_ = {};
  afterCloudEnabled_ = {};
}

void CloudProviderRegistry::registra(std::shared_ptr<CloudProvider> provider) {
  if (!provider) return;
  const QString id = provider->id();
  std::shared_ptr<CloudProvider>* slot = id == QLatin1String("local")      ? &local_
                                         : id == QLatin1String("icloud")   ? &icloud_
                                         : id == QLatin1String("drive")    ? &drive_
                                         : id == QLatin1String("orvcloud") ? &orvcloud_
                                                                           : nullptr;
  if (!slot) {
    logLine(u"CloudProviderRegistry: ", QStringLiteral("provider sconosciuto ignorato: ") + id);
    return;
  }
  const bool chosen = *slot && installed_.load() == *slot;
  *slot = std::move(provider);
  if (chosen) _installa(*slot);
  if (slot == &drive_) _collegaDrive();
}

std::vector<std::shared_ptr<CloudProvider>> CloudProviderRegistry::selezionabili() const {
  std::vector<std::shared_ptr<CloudProvider>> out = {local_};
  if (drive_ && drive_->isPlatformSupported()) out.push_back(drive_);
  return out;
}

std::shared_ptr<CloudProvider> CloudProviderRegistry::_perId(const QString& id) const {
  for (const std::shared_ptr<CloudProvider>& p : selezionabili()) {
    if (p->id() == id) return p;
  }
  return nullptr;
}

std::shared_ptr<CloudProvider> CloudProviderRegistry::provider(const QString& id) const {
  for (const std::shared_ptr<CloudProvider>& p : {local_, icloud_, drive_, orvcloud_}) {
    if (p && p->id() == id) return p;
  }
  return nullptr;
}

std::vector<std::shared_ptr<CloudProvider>> CloudProviderRegistry::repliche() const {
  std::vector<std::shared_ptr<CloudProvider>> out = selezionabili();
  std::erase_if(out,
                [](const std::shared_ptr<CloudProvider>& p) { return p->id() == QLatin1String("local"); });
  return out;
}

std::vector<std::shared_ptr<CloudProvider>> CloudProviderRegistry::_replicantiAccendibili() const {
  std::vector<std::shared_ptr<CloudProvider>> out = repliche();
  if (orvcloud_ && std::find(out.begin(), out.end(), orvcloud_) == out.end()) out.push_back(orvcloud_);
  return out;
}

std::shared_ptr<CloudProvider> CloudProviderRegistry::current() const {
  std::shared_ptr<CloudProvider> chosen = installed_.load();
  return chosen ? chosen : local_;
}

void CloudProviderRegistry::_installa(std::shared_ptr<CloudProvider> provider) {
  const std::shared_ptr<CloudProvider> old = installed_.load();
  if (old == provider) return;
  if (old && listening_) old->status().removeListener(listening_);
  installed_.store(provider);
  listening_ = provider->status().addListener([this] { _rifletti(); });
  _rifletti();
}

void CloudProviderRegistry::_rifletti() {
  status_.setValue(current()->status().value());
}

std::shared_ptr<CloudProvider> CloudProviderRegistry::resolve(const Preferences& store) {
  if (std::shared_ptr<CloudProvider> chosen = installed_.load()) return chosen;
  std::shared_ptr<CloudProvider> provider;
  if (const std::optional<QString> stored = store.getString(QString::fromLatin1(kProviderKey)))
    provider = _perId(*stored);
  _installa(provider ? provider : _predefinito());
  return current();
}

std::shared_ptr<CloudProvider> CloudProviderRegistry::resolve() {
  return prefs_ ? resolve(*prefs_) : current();
}

void CloudProviderRegistry::select(const QString& id, Preferences& store) {
  std::shared_ptr<CloudProvider> provider = _perId(id);
  if (!provider) {
    QStringList ids;
    for (const auto& p : selezionabili()) ids << p->id();
    throw std::invalid_argument(
        QStringLiteral("provider cloud non disponibile su questa piattaforma (selezionabili: %1)")
            .arg(ids.join(QStringLiteral(", ")))
            .toStdString());
  }
  const Status stored = store.setString(QString::fromLatin1(kProviderKey), id);
  if (!stored.ok()) throw std::runtime_error(stored.error().toStdString());
  _installa(std::move(provider));
  _copiaAltrove(id, store);
}

void CloudProviderRegistry::_copiaAltrove(const QString& id, Preferences& store) {
  CopiaSicurezza& copia = CopiaSicurezza::instance();
  copia.dimenticaScelta();
  if (copia.scelta(store) == id) copia.imposta(QStringLiteral("none"), store);
}

void CloudProviderRegistry::_rileggiScelta() {
  if (installed_.load() != local_ || !prefs_) return;
  const std::optional<QString> stored = prefs_->getString(QString::fromLatin1(kProviderKey));
  if (!stored || *stored == local_->id()) return;
  std::shared_ptr<CloudProvider> provider = _perId(*stored);
  if (!provider) return;
  _installa(std::move(provider));
  _copiaAltrove(*stored, *prefs_);
}

QCoro::Task<std::vector<QString>> CloudProviderRegistry::accendiSolo(
    std::shared_ptr<CloudProvider> provider) {
  std::vector<QString> spenti;
  // A copy: the list may change while a provider switches.
  const std::vector<std::shared_ptr<CloudProvider>> all = _replicantiAccendibili();
  for (const auto& other : all) {
    if (other == provider || other->id() == provider->id()) continue;
    if (!co_await other->isEnabled()) continue;
    co_await other->setEnabled(false);
    spenti.push_back(other->id());
  }
  co_await provider->setEnabled(true);
  if (provider->replica()) co_await eseguiAfterCloudEnabled(*provider);
  co_return spenti;
}

void CloudProviderRegistry::collegaApi(std::shared_ptr<CanvasApi> api, std::shared_ptr<Preferences> prefs) {
  api_ = std::move(api);
  prefs_ = std::move(prefs);
  const auto orvcloud = std::dynamic_pointer_cast<OrvCloudCloudProvider>(orvcloud_);
  if (orvcloud) orvcloud->collega(api_, prefs_);
  BundleHooks::gancioSalvataggio = [](std::filesystem::path folder) {
    return instance()._alSalvataggio(std::move(folder));
  };
  BundleHooks::gancioCancellazione = [](std::filesystem::path folder) {
    return instance()._allaCancellazione(std::move(folder));
  };
  if (orvcloud) orvcloud->pianificaGiro();
  static QtTimerService timers;
  if (!drive_) registra(std::make_shared<DriveCloudProvider>(timers, [] { return instance().preferenze(); }));
  _installaCopia(timers);
  CopiaSicurezza::instance().riprendiAlBoot();
}

QCoro::Task<bool> CloudProviderRegistry::uscitaDaOrvCloud() {
  const std::shared_ptr<Preferences> store = prefs_;
  if (!store) {
    logLine(u"CloudProviderRegistry: ",
            QStringLiteral("uscita da OrvCloud non tentata: nessuna preferenza collegata"));
    co_return false;
  }
  if (store->getBool(QString::fromLatin1(OrvCloudCloudProvider::kUscitaKey)).value_or(false)) co_return false;
  if (store->getString(QString::fromLatin1(kProviderKey)) != QStringLiteral("orvcloud")) co_return false;
  const auto orvcloud = std::dynamic_pointer_cast<OrvCloudCloudProvider>(orvcloud_);
  if (orvcloud && co_await orvcloud->isEnabled()) {
    const std::shared_ptr<OrvCloudSyncEngine> engine = orvcloud->engine();
    if (!engine) co_return false;
    std::optional<QString> failure;
    try {
      const std::optional<OrvCloudSyncReport> last = co_await orvcloud->sincronizza(true);
      if (!last) co_return false;
      co_await engine->client().index(0, 1);
    } catch (const std::exception& error) {
      failure = QString::fromUtf8(error.what());
    }
    if (failure) {
      logLine(u"CloudProviderRegistry: ", QStringLiteral("ultima discesa non riuscita: ") + *failure);
      co_return false;
    }
    co_await orvcloud->setEnabled(false);
  }
  const Status local = store->setString(QString::fromLatin1(kProviderKey), local_->id());
  if (!local.ok()) throw std::runtime_error(local.error().toStdString());
  const Status marked = store->setBool(QString::fromLatin1(OrvCloudCloudProvider::kUscitaKey), true);
  if (!marked.ok()) throw std::runtime_error(marked.error().toStdString());
  _installa(local_);
  co_return true;
}

void CloudProviderRegistry::_installaCopia(TimerService& timers) {
  auto icloud = std::make_shared<PortaCopiaICloud>();
  auto drive = std::make_shared<PortaCopiaDrive>(
      []() -> QCoro::Task<std::shared_ptr<DriveClient>> {
        auto* provider = dynamic_cast<DriveCloudProvider*>(instance().drive_.get());
        if (!provider) co_return std::shared_ptr<DriveClient>();
        co_return co_await provider->clientPerCopia();
      },
      [] {
        const std::shared_ptr<CloudProvider> provider = instance().drive_;
        return provider && provider->isPlatformSupported();
      });
  CopiaSicurezza::instance().installa([] { return instance().current()->id(); }, {icloud, drive}, timers,
                                      [] { return instance().preferenze(); });
}

QCoro::Task<void> CloudProviderRegistry::_alSalvataggio(std::filesystem::path folder) {
  co_await guarded(orvcloud_, true, folder);
  co_await guarded(drive_, true, folder);
  try {
    CopiaSicurezza& copia = CopiaSicurezza::instance();
    co_await copia.alSalvataggio(folder);
  } catch (const std::exception& e) {
    logLine(u"CloudProviderRegistry: ",
            QStringLiteral("copia di sicurezza saltata: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<void> CloudProviderRegistry::_allaCancellazione(std::filesystem::path folder) {
  co_await guarded(orvcloud_, false, folder);
  co_await guarded(drive_, false, folder);
}

void CloudProviderRegistry::collegaAutorizzazioneCloud(DriveAuthorizerHook hook, QString oauthClientId,
                                                       DriveHosts hosts) {
  driveAuthorizer_ = std::move(hook);
  driveOAuthClientId_ = std::move(oauthClientId);
  driveHosts_ = std::move(hosts);
  _collegaDrive();
}

void CloudProviderRegistry::_collegaDrive() {
  auto* drive = dynamic_cast<DriveCloudProvider*>(drive_.get());
  if (drive) drive->collega(driveAuthorizer_, driveOAuthClientId_, driveHosts_);
  _rileggiScelta();
  // What the last session left to send (a close before its pass, a pass cut short) goes at
  // the start, not at the next save; a Drive that is off makes the pass do nothing.
  pianificaGiroDrive();
}

void CloudProviderRegistry::pianificaGiroDrive() {
  auto* drive = dynamic_cast<DriveCloudProvider*>(drive_.get());
  if (drive && installed_.load() == drive_ && drive->isPlatformSupported()) drive->pianificaGiro();
}

void CloudProviderRegistry::fermaClient() {
  if (auto* drive = dynamic_cast<DriveCloudProvider*>(drive_.get())) drive->ferma();
}

void CloudProviderRegistry::setAfterCloudEnabled(AfterCloudEnabled hook) {
  afterCloudEnabled_ = std::move(hook);
}

QCoro::Task<void> CloudProviderRegistry::eseguiAfterCloudEnabled(CloudProvider& provider) {
  if (!afterCloudEnabled_) co_return;
  // A copy: the hook may be replaced while it runs.
  const AfterCloudEnabled hook = afterCloudEnabled_;
  try {
    QCoro::Task<void> running = hook(provider);
    co_await std::move(running);
  } catch (const std::exception& e) {
    logLine(u"CloudProvider: ", QStringLiteral("afterCloudEnabled fallito: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<bool> CloudProviderRegistry::preparaCopia(const QString& id) {
  const std::shared_ptr<PortaCopia> porta = CopiaSicurezza::instance().portaDi(id);
  if (!porta) co_return false;
  if (co_await porta->stato() == MotivoCopia::pronta) co_return true;
  if (id == QLatin1String("drive")) {
    if (auto* drive = dynamic_cast<DriveCloudProvider*>(drive_.get())) co_return co_await drive->autorizza();
  }
  co_return false;
}

}  // namespace orv::ui
