#include "orv_canvas_ui/src/storage/cloud/orv_cloud_cloud_provider.h"

#include <algorithm>
#include <stdexcept>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_usage_walk.h"
#include "orv_canvas_ui/src/storage/cloud/replica_outbox.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

// Whether a tenancy is installed; other failures of the namespace are thrown.
bool conTenancy() {
  try {
    PortfolioNamespace::current();
    return true;
  } catch (const TenancyNotResolvedError&) {
    return false;
  }
}

}  // namespace

OrvCloudCloudProvider::OrvCloudCloudProvider(TimerService* timers)
    : ownTimers_(timers ? nullptr : std::make_unique<QtTimerService>()),
      timers_(timers ? *timers : *ownTimers_) {}

QCoro::Task<bool> OrvCloudCloudProvider::isEnabled() {
  if (enabled_) co_return *enabled_;
  if (!prefs_) co_return false;
  enabled_ = prefs_->getBool(QString::fromLatin1(kEnabledKey)).value_or(false);
  co_return *enabled_;
}

QCoro::Task<bool> OrvCloudCloudProvider::isAvailable() {
  if (!api_ || !api_->hasAuth()) co_return false;
  if (!transport_) {
    const std::shared_ptr<CanvasApi> api = api_;
    const bool available = co_await trasportoDisponibile(api);
    if (api != api_) co_return available;
    transport_ = available;
  }
  co_return *transport_;
}

QCoro::Task<bool> OrvCloudCloudProvider::trasportoDisponibile(std::shared_ptr<CanvasApi> api) {
  CanvasApiRawOptions options;
  options.query = {{QStringLiteral("limit"), QStringLiteral("1")}};
  try {
    co_await api->sendRaw("GET", QStringLiteral("/library/v1/index"), options);
  } catch (const std::logic_error&) {
    // A host whose client cannot send raw requests says so with a logic error.
    co_return false;
  } catch (const std::exception&) {
    co_return true;
  }
  co_return true;
}

QCoro::Task<void> OrvCloudCloudProvider::setEnabled(bool on) {
  if (on) {
    if (!co_await isAvailable()) {
      throw std::logic_error(
          "orvcloud_unavailable: nessun host collegato, nessuna credenziale, o questo host non implementa "
          "CanvasApi.sendRaw (rotte library/v1).");
    }
    PortfolioNamespace::current();
  }
  if (!prefs_) throw std::runtime_error("orvcloud: nessuna preferenza collegata");
  const Status stored = prefs_->setBool(QString::fromLatin1(kEnabledKey), on);
  if (!stored.ok()) throw std::runtime_error(stored.error().toStdString());
  enabled_ = on;
  if (on) {
    co_await CloudProviderRegistry::instance().eseguiAfterCloudEnabled(*this);
    pianificaGiro(false);
  } else {
    status().setValue(CloudSyncStatus::idle);
  }
}

void OrvCloudCloudProvider::collega(std::shared_ptr<CanvasApi> api, std::shared_ptr<Preferences> prefs) {
  if (api == api_ && prefs == prefs_) return;
  if (prefs != prefs_) enabled_.reset();
  api_ = std::move(api);
  prefs_ = std::move(prefs);
  transport_.reset();
  engine_ = api_ && prefs_ ? std::make_shared<OrvCloudSyncEngine>(api_, prefs_, avviso_) : nullptr;
}

QCoro::Task<void> OrvCloudCloudProvider::alSalvataggio(std::filesystem::path folder) {
  if (!co_await isEnabled() || !engine_) co_return;
  const std::shared_ptr<OrvCloudSyncEngine> engine = engine_;
  co_await engine->segnalaSalvataggio(folder);
  pianificaGiro(true);
}

QCoro::Task<void> OrvCloudCloudProvider::allaCancellazione(std::filesystem::path folder) {
  if (!co_await isEnabled() || !engine_) co_return;
  const std::shared_ptr<OrvCloudSyncEngine> engine = engine_;
  co_await engine->segnalaCancellazione(folder);
  pianificaGiro(true);
}

void OrvCloudCloudProvider::pianificaGiro(bool daSalvataggio) {
  if (!daSalvataggio) soloSalvataggi_ = false;
  deadline_ = timers_.nowMicros() + kDebounceGiroMicros;
  if (scheduled_) return;
  scheduled_ = true;
  startUnawaited(u"ZR Design: ", _passo());
}

void OrvCloudCloudProvider::_pianificaRitento() {
  if (scheduled_ || !engine_ || !engine_->prossimoTentativo()) return;
  const std::int64_t wait = *engine_->prossimoTentativo() - CloudIndexMerge::nowMicros();
  deadline_ = timers_.nowMicros() + std::max(wait, kDebounceGiroMicros);
  scheduled_ = true;
  startUnawaited(u"ZR Design: ", _passo());
}

QCoro::Task<void> OrvCloudCloudProvider::_attendiLaScadenza() {
  while (deadline_) {
    const std::int64_t left = *deadline_ - timers_.nowMicros();
    if (left <= 0) {
      deadline_.reset();
      break;
    }
    co_await delay(timers_, left);
  }
}

QCoro::Task<void> OrvCloudCloudProvider::_passo() {
  // The registry holds the provider for the application's life; a test's stays while it waits.
  const std::shared_ptr<CloudProvider> self = shared_from_this();
  try {
    co_await _attendiLaScadenza();
    scheduled_ = false;
    const bool completo = !soloSalvataggi_;
    soloSalvataggi_ = true;
    co_await sincronizza(completo);
  } catch (const std::exception& error) {
    scheduled_ = false;
    soloSalvataggi_ = true;
    logLine(u"[orvcloud] ", QStringLiteral("giro fallito: ") + QString::fromUtf8(error.what()));
  }
}

QCoro::Task<std::optional<OrvCloudSyncReport>> OrvCloudCloudProvider::sincronizza(bool completo) {
  if (!co_await isEnabled() || !engine_) co_return std::nullopt;
  if (!conTenancy()) co_return std::nullopt;
  const std::shared_ptr<OrvCloudSyncEngine> engine = engine_;
  status().setValue(CloudSyncStatus::syncing);
  OrvCloudSyncReport report;
  try {
    report = co_await engine->sincronizza(completo);
  } catch (...) {
    status().setValue(CloudSyncStatus::error);
    throw;
  }
  // Entries put off failed or wait for their next try: not a success, and not left until
  // the next save.
  status().setValue(report.rimandati > 0 ? CloudSyncStatus::error : CloudSyncStatus::success);
  if (report.rimandati > 0 && engine == engine_) _pianificaRitento();
  co_return report;
}

QCoro::Task<void> OrvCloudCloudProvider::pullIndexes(QStringList) {
  if (!co_await isEnabled() || !engine_) co_return;
  if (!conTenancy()) {
    logLine(u"[orvcloud] ", QStringLiteral("pullIndexes: tenancy non risolta, salto"));
    co_return;
  }
  const std::shared_ptr<OrvCloudSyncEngine> engine = engine_;
  std::function<QCoro::Task<void>()> pull = [engine]() -> QCoro::Task<void> { co_await engine->pull(); };
  co_await track(std::move(pull));
}

QCoro::Task<CloudUsage> OrvCloudCloudProvider::usage() {
  const bool on = co_await isEnabled();
  auto walk = [root = dataRoot(), on] { return CloudUsageWalk::dellaCartella(root, on); };
  QCoro::Task<CloudUsage> walking = runOnWorker(std::move(walk));
  const CloudUsage counted = co_await std::move(walking);
  if (!on) co_return counted;
  qint64 pending = 0;
  try {
    pending = qint64(ReplicaOutbox::perNamespace().daMandare().size());
  } catch (const std::exception& error) {
    logLine(u"[orvcloud] ",
            QStringLiteral("outbox non leggibile per usage(): ") + QString::fromUtf8(error.what()));
  }
  co_return CloudUsage{counted.usedBytes, counted.fileCount, pending, 0, true};
}

}  // namespace orv::ui
