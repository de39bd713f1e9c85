#include "orv_canvas_ui/src/storage/cloud/copia_sicurezza.h"

#include <QFile>
#include <QStringList>
#include <system_error>

#include "orv_canvas_ui/src/storage/cloud/drive_client.h"
#include "orv_canvas_ui/src/storage/cloud/lavoro_condiviso.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/cloud/replica_outbox.h"
#include "orv_canvas_ui/src/storage/cloud/replica_project_files.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

constexpr QStringView kCopiaTag = u"[copia] ";

ReplicaOutbox codaCopia() {
  return ReplicaOutbox::perCartella(QStringLiteral("_outbox_copia"));
}

// The project's files to copy, "/"-separated relative paths, history and hidden or
// temporary files left out.
std::vector<std::pair<fs::path, QString>> daCopiare(const fs::path& folder) {
  std::vector<std::pair<fs::path, QString>> out;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const QString relative = QString::fromStdU16String(fs::relative(it->path(), folder).generic_u16string());
    if (it->is_symlink()) continue;
    if (it->is_directory()) {
      if (ReplicaProjectFiles::escluso(relative)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && !ReplicaProjectFiles::escluso(relative))
      out.emplace_back(it->path(), relative);
  }
  return out;
}

}  // namespace

QString motivoCopiaName(MotivoCopia motivo) {
  switch (motivo) {
    case MotivoCopia::pronta:
      return QStringLiteral("pronta");
    case MotivoCopia::piattaforma:
      return QStringLiteral("piattaforma");
    case MotivoCopia::nonCollegata:
      return QStringLiteral("nonCollegata");
    case MotivoCopia::accessoScaduto:
      return QStringLiteral("accessoScaduto");
    case MotivoCopia::spazioEsaurito:
      return QStringLiteral("spazioEsaurito");
    case MotivoCopia::rete:
      return QStringLiteral("rete");
  }
  return {};
}

QString avvisoDiMotivo(MotivoCopia motivo) {
  switch (motivo) {
    case MotivoCopia::pronta:
      return {};
    case MotivoCopia::piattaforma:
      return QStringLiteral("copia_platform");
    case MotivoCopia::nonCollegata:
      return QStringLiteral("copia_unlinked");
    case MotivoCopia::accessoScaduto:
      return QStringLiteral("copia_unauthorized");
    case MotivoCopia::spazioEsaurito:
      return QStringLiteral("copia_full");
    case MotivoCopia::rete:
      return QStringLiteral("copia_network");
  }
  return {};
}

CopiaException::CopiaException(MotivoCopia motivo, std::optional<QString> dettaglio)
    : std::runtime_error(QStringLiteral("CopiaException(%1: %2)")
                             .arg(motivoCopiaName(motivo), dettaglio.value_or(QString()))
                             .toStdString()),
      motivo_(motivo),
      dettaglio_(std::move(dettaglio)) {}

QCoro::Task<MotivoCopia> PortaCopiaDrive::stato() {
  if (!isPlatformSupported()) co_return MotivoCopia::piattaforma;
  const std::shared_ptr<DriveClient> client = co_await client_();
  co_return client ? MotivoCopia::pronta : MotivoCopia::nonCollegata;
}

QCoro::Task<void> PortaCopiaDrive::posa(QString path, QByteArray bytes) {
  const std::shared_ptr<DriveClient> client = co_await client_();
  if (!client) throw CopiaException(MotivoCopia::nonCollegata);
  QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (parts.isEmpty()) throw CopiaException(MotivoCopia::rete, QStringLiteral("percorso vuoto"));
  const QString name = parts.takeLast();
  std::optional<DriveException> failure;
  try {
    QString parent;
    QString cumulative;
    for (const QString& folder : parts) {
      if (!cumulative.isEmpty()) cumulative += QLatin1Char('/');
      cumulative += folder;
      const auto cached = cartelle_.find(cumulative);
      if (cached != cartelle_.end()) {
        parent = cached->second;
        continue;
      }
      const DriveFile made = co_await client->cartella(folder, parent);
      cartelle_[cumulative] = made.id;
      parent = made.id;
    }
    const std::optional<DriveFile> existing = co_await client->figlio(parent, name);
    std::optional<QString> existingId;
    if (existing) existingId = existing->id;
    co_await client->scrivi(std::move(bytes), parent, existingId, name,
                            QStringLiteral("application/octet-stream"));
    co_return;
  } catch (const DriveException& error) {
    failure = error;
  }
  if (failure->nonTrovato()) cartelle_.clear();
  const MotivoCopia motivo = failure->codice() == QLatin1String("storageQuotaExceeded")
                                 ? MotivoCopia::spazioEsaurito
                             : failure->eNonAutorizzato() ? MotivoCopia::accessoScaduto
                                                          : MotivoCopia::rete;
  throw CopiaException(motivo, failure->text());
}

std::shared_ptr<Preferences> CopiaSicurezza::preferenze() const {
  if (!prefs_) return nullptr;
  return prefs_();
}

CopiaSicurezza& CopiaSicurezza::instance() {
  static CopiaSicurezza copia;
  return copia;
}

void CopiaSicurezza::installa(std::function<QString()> attivo, std::vector<std::shared_ptr<PortaCopia>> porte,
                              TimerService& timers, std::function<std::shared_ptr<Preferences>()> prefs) {
  porte_.clear();
  for (std::shared_ptr<PortaCopia>& porta : porte) {
    if (porta) porte_.push_back(std::move(porta));
  }
  attivo_ = std::move(attivo);
  timers_ = &timers;
  prefs_ = std::move(prefs);
  cached_.reset();
}

std::shared_ptr<PortaCopia> CopiaSicurezza::portaDi(const QString& id) const {
  for (const std::shared_ptr<PortaCopia>& porta : porte_) {
    if (porta->id() == id && porta->isPlatformSupported()) return porta;
  }
  return nullptr;
}

bool CopiaSicurezza::supportata(const QString& id) {
  return instance().portaDi(id) != nullptr;
}

std::vector<QString> CopiaSicurezza::offribili(const QString& activeProviderId) const {
  const QString active = activeProviderId.isEmpty() && attivo_ ? attivo_() : activeProviderId;
  std::vector<QString> out;
  for (const std::shared_ptr<PortaCopia>& porta : porte_) {
    if (porta->isPlatformSupported() && porta->id() != active) out.push_back(porta->id());
  }
  return out;
}

QString CopiaSicurezza::scelta(const Preferences& store) {
  if (!cached_) {
    const std::optional<QString> stored = store.getString(QString::fromLatin1(kCopiaKey));
    cached_ = stored && portaDi(*stored) ? *stored : QStringLiteral("none");
  }
  return *cached_;
}

void CopiaSicurezza::imposta(const QString& id, Preferences& store) {
  cached_ = portaDi(id) ? id : QStringLiteral("none");
  _avviso(std::nullopt);
  const Status written = store.setString(QString::fromLatin1(kCopiaKey), *cached_);
  if (!written.ok()) logLine(kCopiaTag, QStringLiteral("scelta non salvata: ") + written.error());
}

void CopiaSicurezza::_avviso(std::optional<QString> code) {
  if (avviso.value() != code) avviso.setValue(std::move(code));
}

QCoro::Task<void> CopiaSicurezza::alSalvataggio(fs::path folder) {
  const std::shared_ptr<Preferences> store = preferenze();
  if (!store || scelta(*store) == QLatin1String("none")) co_return;
  const std::optional<ReplicaProject> project = OrvCloudSyncEngine::classifica(qPath(folder));
  if (!project || (project->kind != QLatin1String("portfolio") && project->kind != QLatin1String("draft")))
    co_return;
  QString failure;
  try {
    const ReplicaOutbox box = codaCopia();
    co_await box.accoda(project->kind, project->id);
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  if (!failure.isEmpty()) {
    logLine(kCopiaTag, QStringLiteral("accodamento fallito: ") + failure);
    co_return;
  }
  pianificaGiro();
}

void CopiaSicurezza::riprendiAlBoot() {
  const std::shared_ptr<Preferences> store = preferenze();
  if (store && scelta(*store) != QLatin1String("none")) pianificaGiro();
}

void CopiaSicurezza::pianificaGiro() {
  if (!timers_) return;
  scadenza_ = timers_->nowMicros() + debounceGiro;
  if (pianificato_) return;
  pianificato_ = true;
  const std::optional<QFuture<bool>> previous = catena_;
  catena_ = avviaCondiviso<bool>([this, previous]() { return _catena(previous); });
}

QCoro::Task<bool> CopiaSicurezza::_catena(std::optional<QFuture<bool>> previous) {
  try {
    if (previous && !previous->isFinished()) co_await *previous;
    while (scadenza_) {
      const std::int64_t left = *scadenza_ - timers_->nowMicros();
      if (left < 1) {
        scadenza_.reset();
        break;
      }
      co_await delay(*timers_, left);
    }
    pianificato_ = false;
    co_await giro();
  } catch (const std::exception& error) {
    pianificato_ = false;
    logLine(kCopiaTag, QStringLiteral("giro fallito: ") + QString::fromUtf8(error.what()));
  }
  co_return true;
}

QCoro::Task<void> CopiaSicurezza::giro() {
  if (!inCorso_) {
    const QFuture<bool> started = avviaCondiviso<bool>([this]() -> QCoro::Task<bool> {
      std::exception_ptr failure;
      try {
        co_await _giro();
      } catch (...) {
        failure = std::current_exception();
      }
      inCorso_.reset();
      ++giriFatti_;
      if (failure) std::rethrow_exception(failure);
      co_return true;
    });
    // A run that ended before it ever waited is over already: nothing to share.
    if (!started.isFinished()) inCorso_ = started;
    co_await attendiCondiviso(started);
    co_return;
  }
  const QFuture<bool> running = *inCorso_;
  co_await attendiCondiviso(running);
}

QCoro::Task<void> CopiaSicurezza::_giro() {
  const std::shared_ptr<Preferences> store = preferenze();
  if (!store) co_return;
  const QString chosen = scelta(*store);
  if (chosen == QLatin1String("none")) co_return;
  const std::shared_ptr<PortaCopia> porta = portaDi(chosen);
  if (!porta) co_return;
  const MotivoCopia ready = co_await porta->stato();
  if (ready != MotivoCopia::pronta) {
    _avviso(avvisoDiMotivo(ready));
    co_return;
  }
  const QString ns = PortfolioNamespace::current();
  const ReplicaOutbox box = codaCopia();
  for (const ReplicaOutboxEntry& entry : box.daMandare()) {
    if (entry.op == ReplicaOutboxOp::delete_) {
      box.rimuovi(entry.kind, entry.projectId);
      continue;
    }
    std::optional<MotivoCopia> failed;
    QString other;
    try {
      co_await _copiaProgetto(entry.kind, entry.projectId, ns, porta);
    } catch (const CopiaException& error) {
      failed = error.motivo();
    } catch (const std::exception& error) {
      other = QString::fromUtf8(error.what());
    }
    if (!other.isEmpty()) {
      logLine(kCopiaTag, QStringLiteral("%1/%2: %3").arg(entry.kind, entry.projectId, other));
      co_return;
    }
    if (!failed) {
      box.rimuovi(entry.kind, entry.projectId);
      _avviso(std::nullopt);
      continue;
    }
    _avviso(avvisoDiMotivo(*failed));
    if (*failed != MotivoCopia::rete && *failed != MotivoCopia::accessoScaduto) co_return;
  }
}

QCoro::Task<void> CopiaSicurezza::_copiaProgetto(QString kind, QString id, QString ns,
                                                 std::shared_ptr<PortaCopia> porta) {
  const ReplicaKind* row = OrvCloudSyncEngine::genere(kind);
  if (!row) co_return;
  const fs::path folder = OrvCloudSyncEngine::cartellaProgetto(kind, id);
  std::error_code missing;
  if (!fs::is_directory(folder, missing)) co_return;
  const QString base = QStringList{QString::fromUtf8(kRadice), ns, QString::fromLatin1(row->folder), id}.join(
      QLatin1Char('/'));
  for (const auto& [file, relative] : daCopiare(folder)) {
    QFile in(qPath(file));
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("file illeggibile: " + utf8Path(file));
    QByteArray bytes = in.readAll();
    const QString path = base + QLatin1Char('/') + relative;
    co_await porta->posa(path, std::move(bytes));
  }
}

}  // namespace orv::ui
