#include "orv_canvas_ui/src/storage/cloud/drive_sync_engine.h"

#include <QFile>
#include <algorithm>
#include <deque>
#include <system_error>

#include "orv_canvas_ui/src/storage/cloud/bundle_hooks.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/lavoro_condiviso.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/cloud/replica_project_files.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file_writer.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

constexpr QStringView kDriveTag = u"[drive] ";

QString adesso() {
  return CloudIndexMerge::adessoIso();
}

int posizioneIndice(const QString& key) {
  const auto& keys = CloudIndexPrefs::chiavi();
  const auto it = std::find(keys.begin(), keys.end(), key);
  return static_cast<int>(it - keys.begin());
}

// An upload's body, the file's bytes read into it on a worker; throws when the file
// cannot be read.
QCoro::Task<QByteArray> leggiCorpo(Json metadata, fs::path file) {
  auto read = [metadata = std::move(metadata), file = std::move(file)]() -> QByteArray {
    return DriveClient::corpoMultipartDaFile(metadata, file);
  };
  QCoro::Task<QByteArray> reading = runOnWorker(std::move(read));
  co_return co_await std::move(reading);
}

// Blobs in flight at once, and the most bytes of their bodies held meanwhile (one
// larger blob still goes, alone).
constexpr std::size_t kBlobInVolo = 4;
constexpr qint64 kByteInVolo = 64LL * 1024 * 1024;

QCoro::Task<void> caricaUno(std::shared_ptr<DriveClient> client, DriveCaricamento upload) {
  QCoro::Task<QByteArray> reading =
      leggiCorpo(DriveClient::metadatiScrittura(upload.parentId, upload.existingId, upload.nome,
                                                QStringLiteral("application/octet-stream")),
                 upload.file);
  QByteArray body = co_await std::move(reading);
  QCoro::Task<DriveFile> sending = client->scriviCorpo(std::move(body), upload.existingId);
  co_await std::move(sending);
}

// What one failed attempt of an entry is, for the pass to handle outside its catch.
struct Esito {
  enum Kind { fatto, interrotto, conflitto, drive, altro } kind = fatto;
  qint64 remota = 0;
  std::optional<DriveException> errore;
  QString testo;
};

// Any failure but one that is no std::exception, which goes on to the caller.
Esito esitoDi(std::exception_ptr failure) {
  Esito esito;
  try {
    std::rethrow_exception(failure);
  } catch (const DriveInterrotto&) {
    esito.kind = Esito::interrotto;
  } catch (const DriveRevConflict& conflict) {
    esito.kind = Esito::conflitto;
    esito.remota = conflict.remota();
  } catch (const DriveException& error) {
    esito.kind = Esito::drive;
    esito.errore = error;
  } catch (const std::exception& error) {
    esito.kind = Esito::altro;
    esito.testo = QString::fromUtf8(error.what());
  }
  return esito;
}

}  // namespace

DriveSyncEngine::DriveSyncEngine(std::shared_ptr<DriveClient> client, Rinnova rinnova,
                                 std::shared_ptr<DriveAvviso> avviso, std::shared_ptr<Preferences> prefs)
    : client_(std::move(client)),
      rinnova_(std::move(rinnova)),
      avviso_(std::move(avviso)),
      prefs_(std::move(prefs)) {}

ReplicaOutbox DriveSyncEngine::outbox() {
  return ReplicaOutbox::perCartella(QStringLiteral("_outbox_drive"));
}

ReplicaOutbox DriveSyncEngine::outboxIndici() {
  return ReplicaOutbox::perCartella(QStringLiteral("_outbox_drive_indici"));
}

QStringList DriveSyncEngine::segmentiProgetto(const QString& kind, const QString& ns, const QString& id) {
  const ReplicaKind* row = OrvCloudSyncEngine::genere(kind);
  if (!row) throw std::invalid_argument("genere sconosciuto");
  return {QString::fromLatin1(row->folder), QStringLiteral("namespaces"), ns, id};
}

QString DriveSyncEngine::nomeErrore(const DriveException& error) {
  if (error.codice() == QLatin1String("storageQuotaExceeded"))
    return QStringLiteral("library_quota_exceeded");
  if (error.eLimiteDiFrequenza()) return QStringLiteral("rate_limited");
  if (error.riprovabile()) return QStringLiteral("transport");
  if (error.eNonAutorizzato()) return QStringLiteral("unauthorized");
  return error.codice();
}

std::optional<QString> DriveSyncEngine::segnalaAvviso(const DriveException& error) {
  std::optional<QString> notice;
  if (error.codice() == QLatin1String("storageQuotaExceeded"))
    notice = QStringLiteral("drive_quota_exceeded");
  else if (error.eNonAutorizzato())
    notice = QStringLiteral("drive_unauthorized");
  if (notice && avviso_) avviso_->setValue(notice);
  return notice;
}

void DriveSyncEngine::dimenticaAlbero() {
  radiceInCorso_.reset();
  cartelle_.clear();
}

void DriveSyncEngine::_fermaSeCambiato(int g) const {
  if (giro_ != g) throw DriveInterrotto();
}

QCoro::Task<void> DriveSyncEngine::segnalaSalvataggio(fs::path folder) {
  const std::optional<ReplicaProject> project = OrvCloudSyncEngine::classifica(qPath(folder));
  if (!project || (project->kind != QLatin1String("portfolio") && project->kind != QLatin1String("draft")))
    co_return;
  const ReplicaOutbox box = outbox();
  co_await box.accoda(project->kind, project->id);
}

QCoro::Task<void> DriveSyncEngine::segnalaCancellazione(fs::path folder) {
  const std::optional<ReplicaProject> project = OrvCloudSyncEngine::classifica(qPath(folder));
  if (!project || (project->kind != QLatin1String("portfolio") && project->kind != QLatin1String("draft")))
    co_return;
  const ReplicaOutbox box = outbox();
  co_await box.accodaCancellazione(project->kind, project->id);
}

QCoro::Task<int> DriveSyncEngine::segnalaTuttiIProgetti() {
  std::vector<std::pair<QString, fs::path>> kinds;
  for (const char* kind : {"portfolio", "draft"}) {
    const QString name = QString::fromLatin1(kind);
    kinds.emplace_back(name, OrvCloudSyncEngine::cartellaProgetto(name, QStringLiteral("_")).parent_path());
  }
  // The listing may be long: it runs on a worker, on copies of the paths.
  auto list = [kinds] {
    std::vector<std::pair<QString, QString>> found;
    for (const auto& [kind, folder] : kinds) {
      std::error_code error;
      for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const QString id = QString::fromStdU16String(it->path().filename().u16string());
        if (id.startsWith('.') || id.contains(QStringLiteral(".tmp-"))) continue;
        std::error_code kindError;
        if (!it->is_directory(kindError) || it->is_symlink(kindError)) continue;
        if (fs::is_regular_file(fs::symlink_status(it->path() / "manifest.json", kindError)))
          found.emplace_back(kind, id);
      }
    }
    return found;
  };
  QCoro::Task<std::vector<std::pair<QString, QString>>> listing = runOnWorker(std::move(list));
  const std::vector<std::pair<QString, QString>> projects = co_await std::move(listing);
  const ReplicaOutbox box = outbox();
  for (const auto& [kind, id] : projects) co_await box.accoda(kind, id);
  co_return static_cast<int>(projects.size());
}

QCoro::Task<void> DriveSyncEngine::segnalaScaricato(fs::path folder, qint64 version) {
  const std::optional<ReplicaProject> project = OrvCloudSyncEngine::classifica(qPath(folder));
  if (!project || (project->kind != QLatin1String("portfolio") && project->kind != QLatin1String("draft")))
    co_return;
  const ReplicaOutbox box = outbox();
  const std::optional<ReplicaOutboxEntry> entry = box.leggi(project->kind, project->id);
  if (entry && (entry->state != ReplicaOutboxState::done || entry->baseRev >= version)) co_return;
  ReplicaOutboxEntry next;
  if (entry) {
    next = entry->copyWith({.baseRev = version});
  } else {
    next.projectId = project->id;
    next.kind = project->kind;
    next.baseRev = version;
    next.dirtySince = adesso();
    next.state = ReplicaOutboxState::done;
  }
  co_await box.scrivi(next);
}

QCoro::Task<void> DriveSyncEngine::segnalaIndiceDaRimandare(QString key, std::optional<QString> errore) {
  QString failure;
  try {
    const ReplicaOutbox box = outboxIndici();
    const ReplicaOutboxEntry entry = co_await box.accoda(QStringLiteral("_index"), key);
    if (errore) {
      {
        const ReplicaOutboxEntry next =
            entry.copyWith({.attempts = entry.attempts + 1, .lastError = *errore, .lastTryAt = adesso()});
        co_await box.scrivi(next);
      }
    }
    co_return;
  } catch (const TenancyNotResolvedError&) {
    failure = QStringLiteral("tenancy non risolta");
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  logLine(kDriveTag, QStringLiteral("indice %1 non accodato: %2").arg(key, failure));
}

QCoro::Task<void> DriveSyncEngine::segnalaIndiciDaRicaricare() {
  for (const QString& key : CloudIndexPrefs::chiavi()) co_await segnalaIndiceDaRimandare(key);
}

QCoro::Task<QString> DriveSyncEngine::radice(std::optional<int> giro) {
  if (!radiceInCorso_) {
    const std::uint64_t serie = ++serie_;
    std::shared_ptr<DriveSyncEngine> self = shared_from_this();
    radiceInCorso_ =
        Cercata{avviaCondiviso<QString>([self, giro]() { return self->_risolviRadice(giro); }), serie};
  }
  const Cercata lookup = *radiceInCorso_;
  std::exception_ptr failure;
  try {
    co_return co_await attendiCondiviso(lookup.future);
  } catch (...) {
    failure = std::current_exception();
  }
  // Forgotten when it failed, so the next call tries again.
  if (radiceInCorso_ && radiceInCorso_->serie == lookup.serie) radiceInCorso_.reset();
  std::rethrow_exception(failure);
}

QCoro::Task<QString> DriveSyncEngine::_risolviRadice(std::optional<int> giro) {
  const QString key = QString::fromLatin1(kRootKey);
  QString stored;
  if (prefs_) stored = prefs_->getString(key).value_or(QString());
  bool nuova = false;
  if (!stored.isEmpty()) {
    const std::optional<DriveFile> found = co_await client_->meta(stored);
    if (found) co_return stored;
    cartelle_.clear();
    nuova = true;
  }
  if (giro) _fermaSeCambiato(*giro);
  const QString rootName = QString::fromLatin1(kRootName);
  const DriveFile root = co_await client_->cartella(rootName);
  if (prefs_) {
    if (const Status written = prefs_->setString(key, root.id); !written.ok())
      logLine(kDriveTag, QStringLiteral("pref %1 non scritta: %2").arg(key, written.error()));
  }
  if (nuova) co_await segnalaIndiciDaRicaricare();
  co_return root.id;
}

QCoro::Task<QString> DriveSyncEngine::cartellaPer(QStringList segments, std::optional<int> giro,
                                                  std::function<void()> seCreata) {
  QString parent = co_await radice(giro);
  QString path;
  for (const QString& segment : segments) {
    if (!path.isEmpty()) path += QLatin1Char('/');
    path += segment;
    const auto cached = cartelle_.find(path);
    Cercata lookup;
    if (cached != cartelle_.end()) {
      lookup = cached->second;
    } else {
      if (giro) _fermaSeCambiato(*giro);
      std::shared_ptr<DriveClient> client = client_;
      lookup.serie = ++serie_;
      lookup.future = avviaCondiviso<QString>([client, segment, parent, seCreata]() -> QCoro::Task<QString> {
        const DriveFile folder = co_await client->cartella(segment, parent, seCreata);
        co_return folder.id;
      });
      cartelle_[path] = lookup;
    }
    std::exception_ptr failure;
    try {
      parent = co_await attendiCondiviso(lookup.future);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      const auto held = cartelle_.find(path);
      if (held != cartelle_.end() && held->second.serie == lookup.serie) cartelle_.erase(held);
      std::rethrow_exception(failure);
    }
  }
  co_return parent;
}

QCoro::Task<std::optional<QString>> DriveSyncEngine::cartellaSeEsiste(QStringList segments) {
  QString parent = co_await radice();
  QString path;
  for (const QString& segment : segments) {
    if (!path.isEmpty()) path += QLatin1Char('/');
    path += segment;
    if (const auto cached = cartelle_.find(path); cached != cartelle_.end()) {
      parent = co_await attendiCondiviso(cached->second.future);
      continue;
    }
    const std::optional<DriveFile> found = co_await client_->figlio(parent, segment);
    if (!found) co_return std::nullopt;
    cartelle_[path] = Cercata{QtFuture::makeReadyFuture(found->id), ++serie_};
    parent = found->id;
  }
  co_return parent;
}

QCoro::Task<QString> DriveSyncEngine::_cartellaIndici(std::optional<int> giro, QString ns) {
  auto created = std::make_shared<bool>(false);
  const QStringList path{QStringLiteral("_indexes"), ns};
  std::function<void()> noted = [created] { *created = true; };
  const QString id = co_await cartellaPer(path, giro, noted);
  if (*created) co_await segnalaIndiciDaRicaricare();
  co_return id;
}

QCoro::Task<void> DriveSyncEngine::scriviIndice(QString key, QString text, QString ns) {
  const int g = giro_;
  const QString folder = co_await _cartellaIndici(g, std::move(ns));
  const QString name = key + QStringLiteral(".json");
  const std::optional<DriveFile> existing = co_await client_->figlio(folder, name);
  _fermaSeCambiato(g);
  // Plain statements, no conditional temporaries: g++ 12 mishandles those in coroutines.
  std::optional<QString> existingId;
  if (existing) existingId = existing->id;
  const QByteArray bytes = text.toUtf8();
  co_await client_->scrivi(bytes, folder, existingId, name, QStringLiteral("application/json"));
}

QCoro::Task<std::optional<QString>> DriveSyncEngine::leggiIndice(QString key, std::optional<QString> ns) {
  QString from = ns ? *ns : PortfolioNamespace::current();
  const QString folder = co_await _cartellaIndici(std::nullopt, std::move(from));
  const QString name = key + QStringLiteral(".json");
  const std::optional<DriveFile> file = co_await client_->figlio(folder, name);
  if (!file) co_return std::nullopt;
  const std::optional<QByteArray> bytes = co_await client_->scarica(file->id);
  if (!bytes) co_return std::nullopt;
  co_return QString::fromUtf8(*bytes);
}

QCoro::Task<DriveSyncReport> DriveSyncEngine::flush() {
  if (!flushInCorso_) {
    std::shared_ptr<DriveSyncEngine> self = shared_from_this();
    const QFuture<DriveSyncReport> started =
        avviaCondiviso<DriveSyncReport>([self]() -> QCoro::Task<DriveSyncReport> {
          std::exception_ptr failure;
          DriveSyncReport report;
          try {
            report = co_await self->_flush();
          } catch (...) {
            failure = std::current_exception();
          }
          self->flushInCorso_.reset();
          if (failure) std::rethrow_exception(failure);
          co_return report;
        });
    // A pass that ended before it ever waited is over already: nothing to share.
    if (!started.isFinished()) flushInCorso_ = started;
    co_return co_await attendiCondiviso(started);
  }
  const QFuture<DriveSyncReport> running = *flushInCorso_;
  co_return co_await attendiCondiviso(running);
}

QCoro::Task<DriveSyncReport> DriveSyncEngine::_flush() {
  // The root is looked at again once a pass: a root moved to the trash meanwhile is found.
  radiceInCorso_.reset();
  const int g = giro_;
  const std::int64_t now = CloudIndexMerge::nowMicros();
  const ReplicaOutbox box = outbox();
  const std::vector<ReplicaOutboxEntry> entries = box.scandisci();
  DriveSyncReport report;
  bool renewed = false;
  bool stopped = false;
  for (const ReplicaOutboxEntry& listed : entries) {
    if (stopped) break;
    if (listed.state == ReplicaOutboxState::done) continue;
    if (listed.state == ReplicaOutboxState::conflict) {
      bool forked = false;
      bool interrupted = false;
      try {
        forked = co_await _completaBiforcazione(box, listed, true);
      } catch (const DriveInterrotto&) {
        interrupted = true;
      }
      if (interrupted) break;
      forked ? ++report.biforcati : ++report.rimandati;
      continue;
    }
    const std::optional<std::int64_t> due = listed.prontaDa();
    if (due && *due > now) {
      ++report.rimandati;
      continue;
    }
    ReplicaOutboxEntry entry = listed;
    bool firstAttempt = true;
    for (;;) {
      Esito esito;
      try {
        if (entry.op == ReplicaOutboxOp::delete_) {
          co_await _mandaCancellazione(entry, g);
          ++report.cancellati;
        } else {
          co_await _manda(entry, g);
          ++report.caricati;
        }
      } catch (...) {
        esito = esitoDi(std::current_exception());
      }
      if (esito.kind == Esito::fatto) break;
      if (esito.kind == Esito::interrotto) {
        stopped = true;
        break;
      }
      if (esito.kind == Esito::conflitto) {
        if (entry.op == ReplicaOutboxOp::delete_) {
          // Drive holds a version this device never had: the local deletion is dropped.
          box.rimuovi(entry.kind, entry.projectId);
          ++report.rimandati;
          break;
        }
        const ReplicaOutboxEntry reread = box.leggi(entry.kind, entry.projectId).value_or(entry);
        {
          const ReplicaOutboxEntry next = reread.copyWith({.baseRev = esito.remota,
                                                           .lastError = QStringLiteral("rev_conflict"),
                                                           .state = ReplicaOutboxState::conflict});
          co_await box.scrivi(next);
        }
        const std::optional<ReplicaOutboxEntry> conflicted = box.leggi(entry.kind, entry.projectId);
        if (!conflicted)
          throw std::runtime_error("voce in conflitto illeggibile: " + entry.projectId.toStdString());
        bool forked = false;
        try {
          forked = co_await _completaBiforcazione(box, *conflicted, false);
        } catch (const DriveInterrotto&) {
          stopped = true;
        }
        if (!stopped) forked ? ++report.biforcati : ++report.rimandati;
        break;
      }
      if (esito.kind == Esito::altro) {
        logLine(kDriveTag, QStringLiteral("upload %1 fallito: %2").arg(entry.projectId, esito.testo));
        const ReplicaOutboxEntry reread = box.leggi(entry.kind, entry.projectId).value_or(entry);
        const ReplicaOutboxEntry next = reread.copyWith(
            {.lastError = QStringLiteral("client_error"), .state = ReplicaOutboxState::pending});
        co_await box.scrivi(next);
        ++report.rimandati;
        ++report.falliti;
        break;
      }
      DriveException error = *esito.errore;
      if (error.eNonAutorizzato() && !renewed && firstAttempt) {
        renewed = true;
        firstAttempt = false;
        DriveEsitoRinnovo renewal = DriveEsitoRinnovo::transitorio;
        try {
          renewal = co_await rinnova_();
        } catch (const std::exception& failure) {
          logLine(kDriveTag,
                  QStringLiteral("rinnovo a metà giro non riuscito: ") + QString::fromUtf8(failure.what()));
          renewal = DriveEsitoRinnovo::transitorio;
        }
        if (renewal == DriveEsitoRinnovo::rinnovata) {
          entry = box.leggi(entry.kind, entry.projectId).value_or(entry);
          continue;
        }
        if (renewal == DriveEsitoRinnovo::transitorio)
          error = DriveException(0, QStringLiteral("transport"), error.messaggio());
      }
      const ReplicaOutboxEntry reread = box.leggi(entry.kind, entry.projectId).value_or(entry);
      {
        const ReplicaOutboxEntry next =
            reread.copyWith({.lastError = nomeErrore(error), .state = ReplicaOutboxState::pending});
        co_await box.scrivi(next);
      }
      if (std::optional<QString> notice = segnalaAvviso(error)) report.avviso = notice;
      ++report.rimandati;
      ++report.falliti;
      if (error.eNonAutorizzato()) stopped = true;
      break;
    }
  }
  if (!stopped && giro_ == g) co_await _mandaIndici(report, now, g);
  if (report.pulito() && avviso_) avviso_->setValue(std::nullopt);
  co_return report;
}

QCoro::Task<std::optional<DriveIstantanea>> DriveSyncEngine::_istantanea(fs::path folder) {
  std::error_code missing;
  if (!fs::is_directory(folder, missing)) co_return std::nullopt;
  const QStringList blobDirs = BundleHooks::cartelleBlobReplicate;
  std::function<std::optional<DriveIstantanea>()> take = [folder,
                                                          blobDirs]() -> std::optional<DriveIstantanea> {
    std::error_code error;
    const fs::path manifestFile = folder / "manifest.json";
    if (fs::is_symlink(manifestFile, error) || !fs::is_regular_file(manifestFile, error)) return std::nullopt;
    QFile in(qPath(manifestFile));
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    DriveIstantanea snapshot;
    snapshot.manifest = in.readAll();
    for (const QString& dir : blobDirs) {
      const fs::path blobs = folder / dir.toStdU16String();
      if (fs::is_symlink(blobs, error) || !fs::is_directory(blobs, error)) continue;
      std::vector<DriveFileDaMandare> found;
      for (const fs::directory_entry& item : fs::directory_iterator(blobs, error)) {
        const QString name = qPath(item.path().filename());
        if (item.is_symlink() || !item.is_regular_file() || name.startsWith(QLatin1Char('.')) ||
            name.contains(QLatin1String(".tmp-")))
          continue;
        found.push_back({item.path(), name, dir, true});
      }
      std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.nome < b.nome; });
      snapshot.files.insert(snapshot.files.end(), found.begin(), found.end());
    }
    for (const char* name : {"thumb.png", "preview.png"}) {
      const fs::path file = folder / name;
      if (!fs::is_symlink(file, error) && fs::is_regular_file(file, error))
        snapshot.files.push_back({file, QString::fromLatin1(name), QString(), false});
    }
    return snapshot;
  };
  // In the folder's turn, so no save writes into it meanwhile.
  QFuture<std::optional<DriveIstantanea>> taking =
      AtomicFileWriter::queue().runInTurn<std::optional<DriveIstantanea>>(AtomicFileWriter::keyFor(folder),
                                                                          take);
  co_return co_await taking;
}

QCoro::Task<void> DriveSyncEngine::_manda(ReplicaOutboxEntry entry, int g) {
  const ReplicaOutbox box = outbox();
  const fs::path folder = OrvCloudSyncEngine::cartellaProgetto(entry.kind, entry.projectId);
  const std::optional<DriveIstantanea> snapshot = co_await _istantanea(folder);
  if (!snapshot) {
    {
      const ReplicaOutboxEntry next =
          entry.copyWith({.lastError = QStringLiteral("bundle_assente"), .state = ReplicaOutboxState::done});
      co_await box.scrivi(next);
    }
    co_return;
  }
  entry = entry.copyWith({.attempts = entry.attempts + 1,
                          .azzeraErrore = true,
                          .lastTryAt = adesso(),
                          .state = ReplicaOutboxState::uploading});
  co_await box.scrivi(entry);
  const QStringList segments = segmentiProgetto(entry.kind, PortfolioNamespace::current(), entry.projectId);
  const QString folderId = co_await cartellaPer(segments, g);
  // One listing per folder instead of one lookup per file.
  std::map<QString, std::map<QString, DriveFile>> listed;
  const auto listing = [this](QString id) -> QCoro::Task<std::map<QString, DriveFile>> {
    std::map<QString, DriveFile> byName;
    std::vector<DriveFile> children = co_await client_->figli(id);
    for (DriveFile& file : children) byName.try_emplace(file.nome, std::move(file));
    co_return byName;
  };
  listed[QString()] = co_await listing(folderId);
  const auto manifest = listed[QString()].find(QStringLiteral("manifest.json"));
  const bool hasManifest = manifest != listed[QString()].end();
  const qint64 remote = hasManifest ? manifest->second.versione : 0;
  std::optional<QString> manifestId;
  if (hasManifest) manifestId = manifest->second.id;
  if (!hasManifest && entry.baseRev > 0) {
    entry = entry.copyWith({.baseRev = 0});
    co_await box.scrivi(entry);
  } else if (remote != entry.baseRev) {
    throw DriveRevConflict(remote);
  }
  if (_dopoIstantanea) co_await _dopoIstantanea(entry.kind, entry.projectId);
  std::map<QString, QString> folderIds{{QString(), folderId}};
  std::vector<DriveCaricamento> blobs, others;
  for (const DriveFileDaMandare& file : snapshot->files) {
    if (!folderIds.count(file.cartella)) {
      QStringList path = segments;
      path += file.cartella.split(QLatin1Char('/'), Qt::SkipEmptyParts);
      folderIds[file.cartella] = co_await cartellaPer(path, g);
      listed[file.cartella] = co_await listing(folderIds[file.cartella]);
    }
    const std::map<QString, DriveFile>& there = listed[file.cartella];
    const auto existing = there.find(file.nome);
    if (file.immutabile && existing != there.end()) continue;
    DriveCaricamento upload{file.file, file.nome, folderIds[file.cartella], std::nullopt};
    if (existing != there.end()) upload.existingId = existing->second.id;
    std::error_code unknown;
    upload.byte = qint64(fs::file_size(file.file, unknown));
    (file.immutabile ? blobs : others).push_back(std::move(upload));
  }
  // Every blob is acknowledged before the thumbnail and the preview go, those before the
  // manifest.
  QCoro::Task<void> sendingBlobs = _carica(std::move(blobs), kBlobInVolo, g);
  co_await std::move(sendingBlobs);
  QCoro::Task<void> sendingOthers = _carica(std::move(others), 1, g);
  co_await std::move(sendingOthers);
  _fermaSeCambiato(g);
  const DriveFile written =
      co_await client_->scrivi(snapshot->manifest, folderId, manifestId, QStringLiteral("manifest.json"),
                               QStringLiteral("application/json"));
  // A save while this upload ran turned the entry back to pending: it stays so.
  co_await box.chiudiInvio(entry, written.versione);
}

QCoro::Task<void> DriveSyncEngine::_carica(std::vector<DriveCaricamento> uploads, std::size_t inVolo, int g) {
  struct InVolo {
    QCoro::Task<void> task;
    qint64 byte;
  };
  std::deque<InVolo> running;
  qint64 held = 0;
  std::exception_ptr failure;
  for (std::size_t i = 0; i <= uploads.size(); ++i) {
    const bool last = i == uploads.size();
    // The oldest is awaited while the window is full, and all of them at the end.
    while (!running.empty() &&
           (last || failure || running.size() >= inVolo || held + uploads[i].byte > kByteInVolo)) {
      try {
        co_await std::move(running.front().task);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
      held -= running.front().byte;
      running.pop_front();
    }
    if (last || failure) break;
    if (giro_ != g) {
      failure = std::make_exception_ptr(DriveInterrotto());
      continue;  // what is in flight ends first
    }
    const qint64 byte = uploads[i].byte;
    held += byte;
    running.push_back({caricaUno(client_, std::move(uploads[i])), byte});
  }
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> DriveSyncEngine::_mandaCancellazione(ReplicaOutboxEntry entry, int g) {
  const ReplicaOutbox box = outbox();
  entry = entry.copyWith({.attempts = entry.attempts + 1,
                          .azzeraErrore = true,
                          .lastTryAt = adesso(),
                          .state = ReplicaOutboxState::uploading});
  co_await box.scrivi(entry);
  QStringList segments = segmentiProgetto(entry.kind, PortfolioNamespace::current(), entry.projectId);
  segments.removeLast();
  const QString kindFolder = co_await cartellaPer(segments, g);
  const std::optional<DriveFile> project = co_await client_->figlio(kindFolder, entry.projectId);
  if (project) {
    const std::optional<DriveFile> manifest =
        co_await client_->figlio(project->id, QStringLiteral("manifest.json"));
    if (manifest && manifest->versione != entry.baseRev) throw DriveRevConflict(manifest->versione);
    _fermaSeCambiato(g);
    co_await client_->cancella(project->id);
    cartelle_.erase((segments + QStringList{entry.projectId}).join(QLatin1Char('/')));
  }
  {
    const ReplicaOutboxEntry next =
        entry.copyWith({.attempts = 0, .azzeraErrore = true, .state = ReplicaOutboxState::done});
    co_await box.scrivi(next);
  }
}

QCoro::Task<void> DriveSyncEngine::_mandaIndici(DriveSyncReport& report, std::int64_t now, int g) {
  std::optional<ReplicaOutbox> box;
  std::vector<ReplicaOutboxEntry> entries;
  try {
    box = outboxIndici();
    entries = box->scandisci();
  } catch (const std::exception& error) {
    logLine(kDriveTag, QStringLiteral("coda indici non leggibile: ") + QString::fromUtf8(error.what()));
    co_return;
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return posizioneIndice(a.projectId) < posizioneIndice(b.projectId);
  });
  // One namespace for the whole pass: the local texts and the folder they go to stay the
  // same library's even if its owner changes meanwhile.
  const std::optional<QString> ns = PortfolioNamespace::currentOrNone();
  if (!ns) co_return;
  std::optional<TenantPrefs> tenant;
  if (prefs_) tenant.emplace(*prefs_, [ns] { return ns; });
  std::map<QString, RigheAffiancate> stamps;
  for (const ReplicaOutboxEntry& entry : entries) {
    if (entry.state != ReplicaOutboxState::pending && entry.state != ReplicaOutboxState::uploading) continue;
    const std::optional<std::int64_t> due = entry.prontaDa();
    if (due && *due > now) {
      ++report.rimandati;
      continue;
    }
    const QString key = entry.projectId;
    std::optional<QString> local;
    if (tenant) local = tenant->getString(key).value;
    if (!local || local->isEmpty()) {
      box->rimuovi(entry.kind, key);
      continue;
    }
    Esito esito;
    try {
      const std::optional<QString> remote = co_await leggiIndice(key, *ns);
      if (CloudIndexPrefs::eListaDiTimbri(key))
        stamps.insert_or_assign(key, RigheAffiancate(local, remote.value_or(QString())));
      const RigheAffiancate* shadow = nullptr;
      if (key == QLatin1String(CloudIndexPrefs::kPileNames)) {
        const auto it = stamps.find(QString::fromLatin1(CloudIndexPrefs::kPileNamesTomb));
        if (it != stamps.end()) shadow = &it->second;
      }
      const QString merged =
          CloudIndexMerge::mergeJson(local, remote, CloudIndexPrefs::eListaDiTimbri(key), shadow)
              .value_or(*local);
      co_await scriviIndice(key, merged, *ns);
      box->rimuovi(entry.kind, key);
      ++report.indici;
    } catch (...) {
      esito = esitoDi(std::current_exception());
    }
    if (esito.kind == Esito::interrotto) co_return;
    if (esito.kind == Esito::drive) {
      {
        const ReplicaOutboxEntry next = entry.copyWith({.attempts = entry.attempts + 1,
                                                        .lastError = nomeErrore(*esito.errore),
                                                        .lastTryAt = adesso(),
                                                        .state = ReplicaOutboxState::pending});
        co_await box->scrivi(next);
      }
      if (std::optional<QString> notice = segnalaAvviso(*esito.errore)) report.avviso = notice;
      ++report.rimandati;
      ++report.falliti;
      if (esito.errore->eNonAutorizzato()) co_return;
    } else if (esito.kind == Esito::altro) {
      logLine(kDriveTag, QStringLiteral("indice %1 non salito: %2").arg(key, esito.testo));
      {
        const ReplicaOutboxEntry next = entry.copyWith({.attempts = entry.attempts + 1,
                                                        .lastError = QStringLiteral("client_error"),
                                                        .lastTryAt = adesso(),
                                                        .state = ReplicaOutboxState::pending});
        co_await box->scrivi(next);
      }
      ++report.rimandati;
      ++report.falliti;
    }
    if (giro_ != g) co_return;
  }
}

}  // namespace orv::ui
