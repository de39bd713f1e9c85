#include "orv_canvas_ui/src/storage/cloud/drive_cloud_provider.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPromise>
#include <QThread>
#include <QUrlQuery>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/cloud/canvas_drive_authorizer.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_pull.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_usage_walk.h"
#include "orv_canvas_ui/src/storage/cloud/lavoro_condiviso.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

constexpr QStringView kProviderTag = u"[drive] ";

bool localeEsiste(const fs::path& file) {
  std::error_code error;
  return fs::exists(file, error);
}

// One step of the host's hook; none when it answered nothing.
QCoro::Task<std::optional<CanvasOAuthEsito>> chiedi(DriveCloudProvider::Gancio hook,
                                                    CanvasOAuthRichiesta request) {
  const Json asked = request.toJson();
  QCoro::Task<std::optional<Json>> answering = hook(asked);
  const std::optional<Json> answer = co_await std::move(answering);
  if (!answer) co_return std::nullopt;
  co_return CanvasOAuthEsito::fromJson(*answer);
}

// Runs the work on the user-interface thread and waits for it from a worker thread at
// most `timeout`; false when it did not answer true in time.
bool dalWorker(std::function<QCoro::Task<bool>()> work, std::chrono::milliseconds timeout) {
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QFuture<bool> answer = promise->future();
  QMetaObject::invokeMethod(QCoreApplication::instance(), [work, promise] {
    startUnawaited(
        u"ZR Design: ",
        [](std::function<QCoro::Task<bool>()> job, std::shared_ptr<QPromise<bool>> done) -> QCoro::Task<> {
          bool result = false;
          try {
            result = co_await job();
          } catch (...) {
            result = false;
          }
          done->addResult(result);
          done->finish();
        }(work, promise));
  });
  const std::int64_t until = QDateTime::currentMSecsSinceEpoch() + timeout.count();
  // An application that is closing answers nothing more: the worker stops waiting.
  while (!answer.isFinished() && QDateTime::currentMSecsSinceEpoch() < until &&
         !QCoreApplication::closingDown())
    QThread::msleep(5);
  return answer.isFinished() && answer.result();
}

// The downloaded bytes beside the file, as "<file>.scende", flushed: the caller renames it
// into place, so no partial file is ever under the file's own name.
fs::path scendeA(const fs::path& file, const QByteArray& bytes) {
  fs::path partial = file;
  partial += ".scende";
  QFile out(qPath(partial));
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
    throw std::runtime_error("file parziale non scrivibile");
  return partial;
}

// The listed projects of both libraries and the time each was last changed, as the index
// rows say: ("draft" | "portfolio", id) -> "updatedAt".
std::map<std::pair<QString, QString>, QString> progettiElencati(TenantPrefs& tenant) {
  std::map<std::pair<QString, QString>, QString> listed;
  CloudIndexPrefs index(tenant);
  const std::pair<const char*, const char*> libraries[] = {{CloudIndexPrefs::kDraftsEntries, "draft"},
                                                           {CloudIndexPrefs::kPortfolioEntries, "portfolio"}};
  for (const auto& [key, kind] : libraries) {
    for (const Json& row : index.loadRows(key)) {
      const auto id = row.find("id");
      if (id == row.end() || !id->is_string() || id->get<std::string>().empty()) continue;
      const auto updated = row.find("updatedAt");
      listed[{QString::fromLatin1(kind), QString::fromStdString(id->get<std::string>())}] =
          updated != row.end() && updated->is_string() ? QString::fromStdString(updated->get<std::string>())
                                                       : QString();
    }
  }
  return listed;
}

bool suInterfaccia() {
  return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

DriveCloudProvider::DriveCloudProvider(TimerService& timers, PrefsSource prefs)
    : timers_(timers), prefs_(std::move(prefs)) {}

void DriveCloudProvider::collega(Gancio gancio, QString clientId, DriveHosts hosts) {
  const bool same =
      static_cast<bool>(gancio) == static_cast<bool>(gancio_) && clientId == clientId_ && hosts == hosts_;
  gancio_ = std::move(gancio);
  if (same) return;
  clientId_ = std::move(clientId);
  hosts_ = std::move(hosts);
  if (cred_) cred_->azzera();
  if (eng_) eng_->interrompi();
  cred_.reset();
  eng_.reset();
  abilitato_.reset();
}

std::shared_ptr<DriveCredenziale> DriveCloudProvider::credenziale() {
  if (!cred_) {
    std::weak_ptr<CloudProvider> self = weak_from_this();
    cred_ = std::make_shared<DriveCredenziale>(
        [self]() -> QCoro::Task<std::optional<DriveToken>> {
          std::shared_ptr<CloudProvider> held = self.lock();
          if (!held) co_return std::nullopt;
          co_return co_await static_cast<DriveCloudProvider&>(*held)._rinnovaDaSegreto();
        },
        [] { return CloudIndexMerge::nowMicros(); });
  }
  return cred_;
}

std::shared_ptr<DriveSyncEngine> DriveCloudProvider::engine() {
  if (!eng_) {
    std::shared_ptr<DriveCredenziale> cred = credenziale();
    auto client = std::make_shared<DriveClient>([cred]() { return cred->tokenValido(); }, hosts_);
    std::weak_ptr<CloudProvider> self = weak_from_this();
    eng_ = std::make_shared<DriveSyncEngine>(
        client,
        [self]() -> QCoro::Task<DriveEsitoRinnovo> {
          std::shared_ptr<CloudProvider> held = self.lock();
          if (!held) co_return DriveEsitoRinnovo::riautorizzare;
          co_return co_await static_cast<DriveCloudProvider&>(*held)._rinnovaPerIlGiro();
        },
        avviso_, prefs());
  }
  return eng_;
}

QCoro::Task<bool> DriveCloudProvider::isEnabled() {
  if (!isPlatformSupported()) co_return false;
  if (abilitato_) co_return *abilitato_;
  const std::shared_ptr<Preferences> store = prefs();
  if (!store) co_return false;
  abilitato_ = store->getBool(QString::fromLatin1(kEnabledKey)).value_or(false);
  co_return *abilitato_;
}

QCoro::Task<void> DriveCloudProvider::setEnabled(bool on) {
  const std::shared_ptr<Preferences> store = prefs();
  if (!on) {
    if (store) (void)store->setBool(QString::fromLatin1(kEnabledKey), false);
    abilitato_ = false;
    if (cred_) cred_->azzera();
    if (eng_) {
      eng_->interrompi();
      eng_->dimenticaAlbero();
    }
    co_await _conserva(std::nullopt);
    status().setValue(CloudSyncStatus::idle);
    co_return;
  }
  if (!isPlatformSupported()) {
    throw std::logic_error(
        "drive_unavailable: nessun gancio di autorizzazione sull'host, oppure nessun client id OAuth "
        "configurato.");
  }
  (void)PortfolioNamespace::current();
  const std::shared_ptr<DriveCredenziale> cred = credenziale();
  const std::optional<QString> token = co_await cred->tokenValido();
  if (!token && !co_await autorizza()) throw std::logic_error("drive_unauthorized");
  if (store) {
    if (const Status written = store->setBool(QString::fromLatin1(kEnabledKey), true); !written.ok())
      throw std::runtime_error(written.error().toStdString());
  }
  abilitato_ = true;
  // The registry runs the cloud-enabled hook once this returns (accendiSolo).
  const std::shared_ptr<DriveSyncEngine> eng = engine();
  co_await eng->segnalaIndiciDaRicaricare();
  // What was made while Drive was off reaches it too, not only the index.
  co_await eng->segnalaTuttiIProgetti();
  pianificaGiro();
}

QCoro::Task<bool> DriveCloudProvider::autorizza() {
  if (!gancio_ || clientId_.isEmpty()) co_return false;
  const std::shared_ptr<DriveCredenziale> cred = credenziale();
  const int generation = cred->epoca();
  const DrivePkce pkce = DrivePkce::genera();
  const QString state = DriveOAuth::statoNuovo();
  CanvasOAuthRichiesta request;
  request.passo = CanvasOAuthPasso::autorizzazione;
  request.url = DriveOAuth::urlAutorizzazione(hosts_, clientId_, pkce.codiceSfida, state);
  const std::optional<CanvasOAuthEsito> esito = co_await chiedi(gancio_, request);
  if (!esito) co_return false;
  if (esito->errore && !esito->errore->isEmpty()) {
    logLine(kProviderTag, QStringLiteral("autorizzazione negata dall'host (%1)").arg(*esito->errore));
    if (*esito->errore != QLatin1String("utente_annullato"))
      avviso_->setValue(QStringLiteral("drive_oauth_timeout"));
    co_return false;
  }
  const DriveRitorno ritorno = DriveOAuth::leggiRitorno(esito->ritorno, esito->redirect, state);
  if (!ritorno.accettato()) {
    logLine(kProviderTag, QStringLiteral("ritorno rifiutato (%1)").arg(ritorno.error.value_or(QString())));
    co_return false;
  }
  const DriveForm exchange =
      DriveOAuth::corpoScambio(clientId_, pkce.verificatore, *ritorno.code, esito->redirect);
  const DriveRisposta reply = co_await _postToken(exchange);
  if (reply.stato < 200 || reply.stato > 299 || !reply.json) co_return false;
  const DriveToken token = DriveToken::daJson(*reply.json, cred->adesso());
  if (token.accesso.isEmpty() || !cred->installaSe(generation, token)) co_return false;
  if (token.rinnovo) co_await _conserva(token.rinnovo);
  avviso_->setValue(std::nullopt);
  co_return true;
}

QCoro::Task<DriveRinnovo> DriveCloudProvider::_rinnovaConEsito() {
  if (!gancio_ || clientId_.isEmpty()) co_return DriveRinnovo{DriveEsitoRinnovo::riautorizzare, std::nullopt};
  try {
    CanvasOAuthRichiesta read;
    read.passo = CanvasOAuthPasso::letturaSegreto;
    const std::optional<CanvasOAuthEsito> esito = co_await chiedi(gancio_, read);
    if (!esito || !esito->segreto || esito->segreto->isEmpty())
      co_return DriveRinnovo{DriveEsitoRinnovo::riautorizzare, std::nullopt};
    const DriveForm refresh = DriveOAuth::corpoRinnovo(clientId_, *esito->segreto);
    const DriveRisposta reply = co_await _postToken(refresh);
    if (reply.stato >= 200 && reply.stato <= 299 && reply.json) {
      const DriveToken token = DriveToken::daJson(*reply.json, credenziale()->adesso());
      if (token.accesso.isEmpty()) co_return DriveRinnovo{DriveEsitoRinnovo::riautorizzare, std::nullopt};
      co_return DriveRinnovo{DriveEsitoRinnovo::rinnovata, token};
    }
    if (reply.stato == 400 || reply.stato == 401) {
      co_await _conserva(std::nullopt);
      avviso_->setValue(QStringLiteral("drive_unauthorized"));
      co_return DriveRinnovo{DriveEsitoRinnovo::riautorizzare, std::nullopt};
    }
    co_return DriveRinnovo{DriveEsitoRinnovo::transitorio, std::nullopt};
  } catch (const std::exception& error) {
    logLine(kProviderTag, QStringLiteral("rinnovo non riuscito: ") + QString::fromUtf8(error.what()));
  }
  co_return DriveRinnovo{DriveEsitoRinnovo::transitorio, std::nullopt};
}

QCoro::Task<std::optional<DriveToken>> DriveCloudProvider::_rinnovaDaSegreto() {
  const DriveRinnovo renewal = co_await _rinnovaConEsito();
  co_return renewal.token;
}

QCoro::Task<DriveEsitoRinnovo> DriveCloudProvider::_rinnovaPerIlGiro() {
  const std::shared_ptr<DriveCredenziale> cred = credenziale();
  const int generation = cred->epoca();
  const DriveRinnovo renewal = co_await _rinnovaConEsito();
  if (!renewal.token) co_return renewal.esito;
  co_return cred->installaSe(generation, *renewal.token) ? DriveEsitoRinnovo::rinnovata
                                                         : DriveEsitoRinnovo::riautorizzare;
}

QCoro::Task<void> DriveCloudProvider::_conserva(std::optional<QString> refreshToken) {
  if (!gancio_) co_return;
  CanvasOAuthRichiesta store;
  store.passo = CanvasOAuthPasso::conservazioneSegreto;
  store.segreto = refreshToken;
  try {
    const std::optional<CanvasOAuthEsito> esito = co_await chiedi(gancio_, store);
    if (esito && esito->errore && !esito->errore->isEmpty())
      logLine(kProviderTag, QStringLiteral("conservazione del segreto non riuscita: ") + *esito->errore);
  } catch (const std::exception& error) {
    logLine(kProviderTag,
            QStringLiteral("conservazione del segreto non riuscita: ") + QString::fromUtf8(error.what()));
  }
}

QCoro::Task<DriveRisposta> DriveCloudProvider::_postToken(DriveForm form) {
  QUrlQuery body;
  for (const auto& [key, value] : form)
    body.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                      QString::fromLatin1(QUrl::toPercentEncoding(value)));
  HttpRequest request =
      httpRequest("POST", hosts_.token + QStringLiteral("/token"), body.query(QUrl::FullyEncoded).toUtf8(),
                  {{"Content-Type", "application/x-www-form-urlencoded"}});
  request.acceptAnyStatus = true;
  request.connectTimeoutMs = hosts_.connectTimeoutMs;
  request.sendTimeoutMs = hosts_.idleTimeoutMs;
  request.receiveTimeoutMs = hosts_.idleTimeoutMs;
  DriveRisposta answer;
  try {
    // A fresh client for every post.
    auto session = std::make_shared<HttpSession>();
    const HttpReply reply = co_await session->send(std::move(request));
    answer.stato = reply.statusCode;
    if (std::optional<Json> json = reply.json(); json && json->is_object()) answer.json = std::move(json);
  } catch (const std::exception& error) {
    logLine(kProviderTag, QStringLiteral("token: ") + QString::fromUtf8(error.what()));
    answer = DriveRisposta{};
  }
  co_return answer;
}

void DriveCloudProvider::ferma() {
  if (eng_) eng_->interrompi();
  eng_.reset();
}

void DriveCloudProvider::pianificaGiro() {
  _pianificaTra(debounceGiro);
}

void DriveCloudProvider::_pianificaTra(std::int64_t delayMicros) {
  scadenza_ = timers_.nowMicros() + delayMicros;
  if (giroPianificato_) return;
  giroPianificato_ = true;
  std::optional<QFuture<bool>> previous = catenaGiri_;
  std::weak_ptr<CloudProvider> self = weak_from_this();
  catenaGiri_ = avviaCondiviso<bool>([self, previous]() -> QCoro::Task<bool> {
    std::shared_ptr<CloudProvider> held = self.lock();
    if (!held) co_return false;
    co_return co_await static_cast<DriveCloudProvider&>(*held)._catena(previous);
  });
}

QCoro::Task<bool> DriveCloudProvider::_catena(std::optional<QFuture<bool>> previous) {
  try {
    if (previous && !previous->isFinished()) co_await *previous;
    // Later requests may have moved the deadline while this one waited.
    while (scadenza_) {
      const std::int64_t left = *scadenza_ - timers_.nowMicros();
      if (left <= 0) {
        scadenza_.reset();
        break;
      }
      co_await delay(timers_, left);
    }
    giroPianificato_ = false;
    if (co_await isEnabled()) co_await _giro();
  } catch (const std::exception& error) {
    logLine(kProviderTag, QStringLiteral("giro fallito: ") + QString::fromUtf8(error.what()));
    giroPianificato_ = false;
  }
  co_return true;
}

QCoro::Task<void> DriveCloudProvider::_giro() {
  status().setValue(CloudSyncStatus::syncing);
  DriveSyncReport report;
  std::optional<QString> failure;
  try {
    const std::shared_ptr<DriveSyncEngine> eng = engine();
    report = co_await eng->flush();
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  ++giriFatti_;
  if (!co_await isEnabled()) co_return;  // switched off meanwhile: status is idle
  if (failure) {
    status().setValue(CloudSyncStatus::error);
    logLine(kProviderTag, QStringLiteral("giro fallito: ") + *failure);
    co_return;
  }
  ultimo_ = report;
  // A pass that failed somewhere is no success, and its entries must not wait for the
  // next save: the next pass comes when the first of them is due, never within 20 s.
  status().setValue(report.falliti > 0 || report.avviso ? CloudSyncStatus::error : CloudSyncStatus::success);
  if (report.rimandati > 0 && !giroPianificato_) {
    const std::int64_t due = co_await _prossimaScadenza();
    _pianificaTra(std::max(debounceGiro, due));
  }
}

QCoro::Task<std::int64_t> DriveCloudProvider::_prossimaScadenza() {
  const std::int64_t now = CloudIndexMerge::nowMicros();
  std::optional<std::int64_t> earliest;
  try {
    for (const ReplicaOutbox& box : {DriveSyncEngine::outbox(), DriveSyncEngine::outboxIndici()}) {
      for (const ReplicaOutboxEntry& entry : box.scandisci()) {
        if (entry.state == ReplicaOutboxState::done) continue;
        const std::int64_t due =
            entry.state == ReplicaOutboxState::conflict ? now : entry.prontaDa().value_or(now);
        earliest = std::min(earliest.value_or(due), due);
      }
    }
  } catch (const std::exception&) {
    // No tenancy: the 20 s wait.
  }
  co_return earliest ? *earliest - now : 0;
}

QCoro::Task<void> DriveCloudProvider::alSalvataggio(fs::path folder) {
  if (!co_await isEnabled()) co_return;
  const std::shared_ptr<DriveSyncEngine> eng = engine();
  co_await eng->segnalaSalvataggio(folder);
  pianificaGiro();
}

QCoro::Task<void> DriveCloudProvider::allaCancellazione(fs::path folder) {
  if (!co_await isEnabled()) co_return;
  const std::shared_ptr<DriveSyncEngine> eng = engine();
  co_await eng->segnalaCancellazione(folder);
  pianificaGiro();
}

QCoro::Task<std::optional<QString>> DriveCloudProvider::readIndex(QString key, QString ns) {
  if (!co_await isEnabled()) co_return std::nullopt;
  std::optional<DriveException> failure;
  try {
    const std::shared_ptr<DriveSyncEngine> eng = engine();
    co_return co_await eng->leggiIndice(key, ns);
  } catch (const DriveException& error) {
    failure = error;
  }
  engine()->segnalaAvviso(*failure);
  logLine(kProviderTag, QStringLiteral("lettura indice %1 non riuscita (%2)").arg(key, failure->codice()));
  throw *failure;
}

QCoro::Task<void> DriveCloudProvider::writeIndex(QString key, QString text, QString ns) {
  if (!co_await isEnabled()) co_return;
  std::optional<QString> errore;
  try {
    const std::shared_ptr<DriveSyncEngine> eng = engine();
    co_await eng->scriviIndice(key, text, ns);
    co_return;
  } catch (const DriveInterrotto&) {
    co_return;  // the stop that was asked for, no failure
  } catch (const DriveException& error) {
    engine()->segnalaAvviso(error);
    logLine(kProviderTag, QStringLiteral("scrittura indice %1 rimandata (%2)").arg(key, error.codice()));
    errore = DriveSyncEngine::nomeErrore(error);
  } catch (const std::exception& error) {
    logLine(kProviderTag,
            QStringLiteral("scrittura indice %1 rimandata: %2").arg(key, QString::fromUtf8(error.what())));
    errore = QStringLiteral("client_error");
  }
  // The queue sends the current namespace's texts; another's goes back at its next pull,
  // which writes back what Drive lacks.
  if (PortfolioNamespace::currentOrNone() != ns) co_return;
  const std::shared_ptr<DriveSyncEngine> eng = engine();
  co_await eng->segnalaIndiceDaRimandare(key, errore);
  pianificaGiro();
}

QCoro::Task<void> DriveCloudProvider::pullIndexes(QStringList) {
  const std::shared_ptr<Preferences> store = prefs();
  if (!store) co_return;
  TenantPrefs tenant(*store);
  QStringList keys;
  for (const QString& key : CloudIndexPrefs::chiavi()) keys << key;
  const std::map<std::pair<QString, QString>, QString> before = progettiElencati(tenant);
  co_await CloudIndexPull::pullIndexes(*this, tenant, keys);
  // A project another computer changed shows its new picture in the lists at once, before
  // it is opened here.
  for (const auto& [project, updated] : progettiElencati(tenant)) {
    const auto was = before.find(project);
    if (was != before.end() && was->second == updated) continue;
    co_await _immaginiSeNuove(OrvCloudSyncEngine::cartellaProgetto(project.first, project.second));
  }
}

QCoro::Task<void> DriveCloudProvider::_immaginiSeNuove(fs::path folder) {
  try {
    if (!localeEsiste(folder / "manifest.json")) co_return;  // the thumbnail loader fetches it
    const std::optional<ReplicaProject> project = OrvCloudSyncEngine::classifica(qPath(folder));
    if (!project) co_return;
    const std::optional<ReplicaOutboxEntry> entry =
        DriveSyncEngine::outbox().leggi(project->kind, project->id);
    // A change still to send has this computer's own, newer pictures.
    if (!entry || entry->state != ReplicaOutboxState::done) co_return;
    const std::optional<DriveFile> remote = co_await _remoto(folder / "manifest.json");
    if (!remote || remote->versione <= entry->baseRev) co_return;
    co_await _scaricaImmagini(folder);
  } catch (const std::exception& error) {
    logLine(kProviderTag, QStringLiteral("immagini di %1 non aggiornate: %2")
                              .arg(qPath(folder), QString::fromUtf8(error.what())));
  }
}

QCoro::Task<void> DriveCloudProvider::_scaricaImmagini(fs::path folder) {
  const std::shared_ptr<DriveSyncEngine> eng = engine();
  for (const char* name : {"thumb.png", "preview.png"}) {
    const fs::path file = folder / name;
    try {
      const std::optional<DriveFile> remote = co_await _remoto(file);
      if (!remote) continue;
      const std::optional<QByteArray> bytes = co_await eng->client().scarica(remote->id);
      if (!bytes) continue;
      fs::rename(scendeA(file, *bytes), file);
    } catch (const std::exception& error) {
      logLine(
          kProviderTag,
          QStringLiteral("immagine %1 non scaricata: %2").arg(qPath(file), QString::fromUtf8(error.what())));
    }
  }
}

QCoro::Task<CloudUsage> DriveCloudProvider::usage() {
  const bool on = co_await isEnabled();
  auto walk = [root = dataRoot(), on] { return CloudUsageWalk::dellaCartella(root, on); };
  QCoro::Task<CloudUsage> counted = runOnWorker(std::move(walk));
  CloudUsage figures = co_await std::move(counted);
  if (!on) co_return figures;
  try {
    figures.pendingUploads = static_cast<qint64>(DriveSyncEngine::outbox().daMandare().size() +
                                                 DriveSyncEngine::outboxIndici().daMandare().size());
  } catch (const std::exception& error) {
    logLine(kProviderTag,
            QStringLiteral("outbox non leggibile per usage(): ") + QString::fromUtf8(error.what()));
    figures.pendingUploads = 0;
  }
  figures.pendingPlatform = 0;
  figures.enabled = true;
  co_return figures;
}

QCoro::Task<std::shared_ptr<DriveClient>> DriveCloudProvider::clientPerCopia() {
  if (!isPlatformSupported()) co_return std::shared_ptr<DriveClient>();
  const std::shared_ptr<DriveCredenziale> cred = credenziale();
  const std::optional<QString> token = co_await cred->tokenValido();
  if (!token) co_return std::shared_ptr<DriveClient>();
  co_return std::make_shared<DriveClient>([cred]() { return cred->tokenValido(); }, hosts_);
}

QCoro::Task<std::optional<DriveFile>> DriveCloudProvider::_remoto(fs::path file) {
  const QString root = qPath(dataRoot());
  const QString path = qPath(file);
  if (!path.startsWith(root)) co_return std::nullopt;
  QString rest = path.mid(root.size());
  rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QStringList segments = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (segments.size() < 2) co_return std::nullopt;
  const QString name = segments.takeLast();
  const std::shared_ptr<DriveSyncEngine> eng = engine();
  const std::optional<QString> folder = co_await eng->cartellaSeEsiste(segments);
  if (!folder) co_return std::nullopt;
  co_return co_await eng->client().figlio(*folder, name);
}

QCoro::Task<bool> DriveCloudProvider::esisteRemoto(fs::path file) {
  if (localeEsiste(file)) co_return true;
  if (!co_await isEnabled()) co_return false;
  try {
    const std::optional<DriveFile> found = co_await _remoto(file);
    co_return found.has_value();
  } catch (const std::exception& error) {
    logLine(
        kProviderTag,
        QStringLiteral("controllo di %1 non riuscito: %2").arg(qPath(file), QString::fromUtf8(error.what())));
  }
  co_return false;
}

QCoro::Task<bool> DriveCloudProvider::materializza(fs::path file) {
  if (localeEsiste(file)) co_return true;
  if (!co_await isEnabled()) co_return false;
  qint64 version = 0;
  try {
    const std::optional<DriveFile> remote = co_await _remoto(file);
    if (!remote) co_return false;
    const std::shared_ptr<DriveSyncEngine> eng = engine();
    const std::optional<QByteArray> bytes = co_await eng->client().scarica(remote->id);
    if (!bytes) co_return false;
    fs::create_directories(file.parent_path());
    fs::rename(scendeA(file, *bytes), file);
    version = remote->versione;
  } catch (const std::exception& error) {
    logLine(kProviderTag, QStringLiteral("materializzazione di %1 non riuscita: %2")
                              .arg(qPath(file), QString::fromUtf8(error.what())));
    co_return false;
  }
  if (file.filename() == "manifest.json") {
    try {
      const std::shared_ptr<DriveSyncEngine> eng = engine();
      co_await eng->segnalaScaricato(file.parent_path(), version);
    } catch (const std::exception& error) {
      logLine(kProviderTag, QStringLiteral("revisione di %1 non annotata: %2")
                                .arg(qPath(file), QString::fromUtf8(error.what())));
    }
  }
  co_return true;
}

QCoro::Task<bool> DriveCloudProvider::aggiornaSeNuovo(fs::path file) {
  if (!localeEsiste(file) || file.filename() != "manifest.json") co_return false;
  if (!co_await isEnabled()) co_return false;
  try {
    const std::optional<ReplicaProject> project = OrvCloudSyncEngine::classifica(qPath(file.parent_path()));
    if (!project || (project->kind != QLatin1String("portfolio") && project->kind != QLatin1String("draft")))
      co_return false;
    const std::optional<ReplicaOutboxEntry> entry =
        DriveSyncEngine::outbox().leggi(project->kind, project->id);
    // A change still to send (or a fork to finish) goes up first; its pass settles the versions.
    if (!entry || entry->state != ReplicaOutboxState::done) co_return false;
    const std::optional<DriveFile> remote = co_await _remoto(file);
    if (!remote || remote->versione <= entry->baseRev) co_return false;
    const std::shared_ptr<DriveSyncEngine> eng = engine();
    const std::optional<QByteArray> bytes = co_await eng->client().scarica(remote->id);
    if (!bytes) co_return false;
    const fs::path partial = scendeA(file, *bytes);
    fs::path kept = file;
    kept += ".bak";
    fs::rename(file, kept);
    fs::rename(partial, file);
    co_await _scaricaImmagini(file.parent_path());
    co_await eng->segnalaScaricato(file.parent_path(), remote->versione);
    co_return true;
  } catch (const std::exception& error) {
    logLine(kProviderTag, QStringLiteral("aggiornamento di %1 non riuscito: %2")
                              .arg(qPath(file), QString::fromUtf8(error.what())));
  }
  co_return false;
}

bool DriveCloudProvider::refreshIfNewer(const fs::path& file, std::chrono::milliseconds timeout) {
  if (suInterfaccia()) return false;
  return _dalWorker(&DriveCloudProvider::aggiornaSeNuovo, file, timeout);
}

// The synchronous doors may be called from a worker that runs a folder's writes: the
// Drive work then runs on the user-interface thread, and the worker waits for it at most
// the caller's limit. On the user-interface thread nothing can wait, so only the local
// answer is given and the fetch goes on in the background.
bool DriveCloudProvider::exists(const fs::path& file) {
  if (localeEsiste(file)) return true;
  if (suInterfaccia()) return false;
  return _dalWorker(&DriveCloudProvider::esisteRemoto, file, std::chrono::milliseconds(8000));
}

bool DriveCloudProvider::_dalWorker(QCoro::Task<bool> (DriveCloudProvider::*work)(fs::path),
                                    const fs::path& file, std::chrono::milliseconds timeout) {
  std::weak_ptr<CloudProvider> self = weak_from_this();
  return dalWorker(
      [self, work, file]() -> QCoro::Task<bool> {
        std::shared_ptr<CloudProvider> held = self.lock();
        if (!held) co_return false;
        co_return co_await (static_cast<DriveCloudProvider&>(*held).*work)(file);
      },
      timeout);
}

void DriveCloudProvider::ensureLocal(const fs::path& file) {
  if (localeEsiste(file)) return;
  if (suInterfaccia()) {
    startUnawaited(u"ZR Design: ", materializza(file));
    return;
  }
  (void)ensureLocalAndWait(file);
}

bool DriveCloudProvider::ensureLocalAndWait(const fs::path& file, std::chrono::milliseconds timeout) {
  if (localeEsiste(file)) return true;
  if (suInterfaccia()) {
    ensureLocal(file);
    return false;
  }
  return _dalWorker(&DriveCloudProvider::materializza, file, timeout);
}

void DriveCloudProvider::prefetchFiles(const std::vector<fs::path>& files) {
  if (files.empty() || !abilitato_.value_or(false)) return;
  std::weak_ptr<CloudProvider> self = weak_from_this();
  startUnawaited(u"ZR Design: ",
                 [](std::weak_ptr<CloudProvider> weak, std::vector<fs::path> paths) -> QCoro::Task<> {
                   for (const fs::path& path : paths) {
                     if (localeEsiste(path)) continue;
                     std::shared_ptr<CloudProvider> held = weak.lock();
                     if (!held || !co_await held->isEnabled()) co_return;
                     co_await static_cast<DriveCloudProvider&>(*held).materializza(path);
                   }
                 }(self, files));
}

}  // namespace orv::ui
