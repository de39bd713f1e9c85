// The upload side of the maker's cloud engine: one pass over the outbox, a project sent
// from a snapshot taken in its folder's turn (missing blobs first), a deletion sent with
// its base revision, and the fork that keeps both sides of a revision conflict.

#include <qcoro/qcorofuture.h>

#include <QFile>
#include <algorithm>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/cloud/replica_project_files.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file_writer.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

// How one send of an entry failed, read outside the handler so that the writes it asks
// for can be awaited.
struct FallimentoInvio {
  enum Tipo { conflitto, reclamata, libreria, altro } tipo = altro;
  qint64 rev = 0;
  QString code;
  int status = 0;
  std::optional<OrvCloudClaimedInto> claimed;
  std::optional<OrvCloudException> error;
  QString testo;
};

FallimentoInvio fallimentoDi(std::exception_ptr thrown) {
  FallimentoInvio out;
  try {
    std::rethrow_exception(thrown);
  } catch (const OrvCloudRevConflict& e) {
    out.tipo = FallimentoInvio::conflitto;
    out.rev = e.rev;
  } catch (const OrvCloudClaimedInto& e) {
    out.tipo = FallimentoInvio::reclamata;
    out.claimed.emplace(e);
  } catch (const OrvCloudException& e) {
    out.tipo = FallimentoInvio::libreria;
    out.code = e.code();
    out.status = e.status();
    out.error.emplace(e);
  } catch (const std::exception& e) {
    out.testo = QString::fromUtf8(e.what());
  }
  return out;
}

QString testoDi(const Json& map, const char* key) {
  return map.is_object() ? OrvCloudClient::_testoDi(map, key) : QString();
}

}  // namespace

QString OrvCloudSyncEngine::titoloPerIlServer(const QString& title) {
  return title.trimmed().left(512);
}

QString OrvCloudSyncEngine::dataPerIlServer(const QString& text) {
  return CloudIndexMerge::adessoIso(text.isEmpty() ? std::nullopt : CloudIndexMerge::istante(text));
}

ReplicaOutboxEntry OrvCloudSyncEngine::_rigaDopoIlTentativo(const ReplicaOutbox& outbox,
                                                            const ReplicaOutboxEntry& entry) {
  return outbox.leggi(entry.kind, entry.projectId).value_or(entry);
}

void OrvCloudSyncEngine::_rimanda(const ReplicaOutboxEntry& entry, std::int64_t now) {
  const std::int64_t when = std::max(entry.prontaDa().value_or(now), now);
  prossimoTentativo_ = prossimoTentativo_ ? std::min(*prossimoTentativo_, when) : when;
}

QCoro::Task<OrvCloudSyncReport> OrvCloudSyncEngine::flush() {
  if (sigillato()) co_return OrvCloudSyncReport{.avviso = avviso_->value()};
  const ReplicaOutbox outbox = ReplicaOutbox::perNamespace();
  const std::int64_t now = CloudIndexMerge::nowMicros();
  prossimoTentativo_.reset();
  OrvCloudSyncReport report;
  for (const ReplicaOutboxEntry& entry : outbox.scandisci()) {
    if (sigillato()) break;
    if (entry.state == ReplicaOutboxState::done) continue;
    if (entry.state == ReplicaOutboxState::conflict) {
      if (co_await _completaBiforcazione(outbox, entry, true)) ++report.biforcati;
      continue;
    }
    if (const std::optional<std::int64_t> ready = entry.prontaDa(); ready && *ready > now) {
      ++report.rimandati;
      _rimanda(entry, now);
      continue;
    }
    const bool deletion = entry.op == ReplicaOutboxOp::delete_;
    std::exception_ptr thrown;
    try {
      if (deletion) {
        co_await _mandaCancellazione(outbox, entry);
        ++report.cancellati;
      } else {
        co_await _manda(outbox, entry);
        ++report.caricati;
      }
      continue;
    } catch (...) {
      thrown = std::current_exception();
    }
    FallimentoInvio failure = fallimentoDi(thrown);
    const ReplicaOutboxEntry stored = _rigaDopoIlTentativo(outbox, entry);
    if (failure.tipo == FallimentoInvio::conflitto && deletion) {
      // The server's newer version stays; a later pull decides whether it comes back.
      outbox.rimuovi(entry.kind, entry.projectId);
      ++report.rimandati;
      continue;
    }
    if (failure.tipo == FallimentoInvio::conflitto) {
      const ReplicaOutboxEntry conflict = stored.copyWith(
          {.baseRev = failure.rev, .lastError = "rev_conflict", .state = ReplicaOutboxState::conflict});
      co_await outbox.scrivi(conflict);
      if (co_await _completaBiforcazione(outbox, _rigaDopoIlTentativo(outbox, stored), false))
        ++report.biforcati;
      continue;
    }
    if (failure.tipo == FallimentoInvio::reclamata) {
      const ReplicaOutboxEntry claimed =
          stored.copyWith({.lastError = "claimed_into", .state = ReplicaOutboxState::pending});
      co_await outbox.scrivi(claimed);
      ++report.rimandati;
      report.avviso = co_await _sigilloDelServer(*failure.claimed);
      break;
    }
    if (failure.tipo == FallimentoInvio::altro) {
      logLine(u"[orvcloud] ",
              QStringLiteral("upload ") + entry.projectId + QStringLiteral(" fallito: ") + failure.testo);
      failure.code = QStringLiteral("client_error");
    }
    const ReplicaOutboxEntry pending =
        stored.copyWith({.lastError = failure.code, .state = ReplicaOutboxState::pending});
    co_await outbox.scrivi(pending);
    ++report.rimandati;
    _rimanda(pending, now);
    if (failure.error) {
      if (std::optional<OrvCloudAvviso> notice = _segnalaAvviso(*failure.error, entry.projectId))
        report.avviso = notice;
      // The credential no longer works: the later entries would fail the same way.
      if (failure.status == 401) break;
    }
  }
  co_return report;
}

QCoro::Task<void> OrvCloudSyncEngine::_manda(const ReplicaOutbox& outbox, ReplicaOutboxEntry entry) {
  const std::optional<Istantanea> snapshot =
      co_await _istantanea(cartellaProgetto(entry.kind, entry.projectId));
  if (!snapshot) {
    const ReplicaOutboxEntry closed =
        entry.copyWith({.lastError = "bundle_assente", .state = ReplicaOutboxState::done});
    co_await outbox.scrivi(closed);
    co_return;
  }
  const ReplicaOutboxEntry sent = entry.copyWith({.attempts = entry.attempts + 1,
                                                  .azzeraErrore = true,
                                                  .lastTryAt = CloudIndexMerge::adessoIso(),
                                                  .state = ReplicaOutboxState::uploading});
  co_await outbox.scrivi(sent);
  QStringList hashes;
  for (const OrvCloudBlobRef& blob : snapshot->blobs) hashes << blob.hash;
  const QStringList missing = co_await client_.batchCheck(hashes);
  co_await _caricaBlob(*snapshot, missing);
  const std::optional<Json> row = _rigaIndice(entry.kind, entry.projectId);
  std::optional<OrvCloudPutResult> put;
  QStringList stillMissing;
  try {
    put = co_await _putProgetto(sent, *snapshot, row);
  } catch (const OrvCloudBlobsMissing& error) {
    stillMissing = error.missing;
  }
  if (!put) {
    co_await _caricaBlob(*snapshot, stillMissing);
    put = co_await _putProgetto(sent, *snapshot, row);
  }
  co_await outbox.chiudiInvio(sent, put->rev);
  _dimentica(entry.projectId);
}

QCoro::Task<void> OrvCloudSyncEngine::_mandaCancellazione(const ReplicaOutbox& outbox,
                                                          ReplicaOutboxEntry entry) {
  const ReplicaOutboxEntry sent = entry.copyWith({.attempts = entry.attempts + 1,
                                                  .azzeraErrore = true,
                                                  .lastTryAt = CloudIndexMerge::adessoIso(),
                                                  .state = ReplicaOutboxState::uploading});
  co_await outbox.scrivi(sent);
  qint64 baseRev = entry.baseRev;
  try {
    baseRev = (co_await client_.deleteProject(entry.projectId, entry.baseRev)).rev;
  } catch (const OrvCloudException& error) {
    // Gone already: nothing left to delete.
    if (error.code() != QLatin1String("not_found")) throw;
  }
  co_await outbox.chiudiInvio(sent, baseRev);
  _dimentica(entry.projectId);
}

QCoro::Task<OrvCloudPutResult> OrvCloudSyncEngine::_putProgetto(const ReplicaOutboxEntry& entry,
                                                                const Istantanea& snapshot,
                                                                const std::optional<Json>& row) {
  QString title = row ? testoDi(*row, "title") : QString();
  if (title.isEmpty()) title = testoDi(*snapshot.manifest, "title");
  if (title.isEmpty()) title = entry.projectId;
  OrvCloudProjectWrite write{entry.projectId,
                             entry.baseRev,
                             entry.kind,
                             titoloPerIlServer(title),
                             dataPerIlServer(row ? testoDi(*row, "updatedAt") : QString()),
                             snapshot.manifest,
                             snapshot.blobs};
  co_return co_await client_.putProject(std::move(write));
}

QCoro::Task<void> OrvCloudSyncEngine::_caricaBlob(const Istantanea& snapshot, QStringList hashes) {
  for (const QString& hash : hashes) {
    const auto found = snapshot.fileDiHash.find(hash);
    if (found == snapshot.fileDiHash.end()) continue;
    QFile file(qPath(found->second));
    if (!file.open(QIODevice::ReadOnly))
      throw std::runtime_error(("blob non leggibile: " + qPath(found->second)).toStdString());
    co_await client_.putBlob(hash, file.readAll());
  }
}

QCoro::Task<std::optional<OrvCloudSyncEngine::Istantanea>> OrvCloudSyncEngine::_istantanea(
    std::filesystem::path folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) co_return std::nullopt;
  auto taken = std::make_shared<std::optional<Istantanea>>();
  std::function<QCoro::Task<void>()> work = [folder, taken]() -> QCoro::Task<void> {
    const std::optional<QByteArray> text =
        AtomicFileWriter::queue().readJsonWithBackup(folder / "manifest.json", folder);
    if (!text) co_return;
    const std::optional<Json> manifest = parseJson(std::string_view(text->constData(), size_t(text->size())));
    if (!manifest) {
      logLine(u"[orvcloud] ", QStringLiteral("manifest illeggibile in ") + qPath(folder) +
                                  QStringLiteral(": JSON non valido"));
      co_return;
    }
    if (!manifest->is_object()) co_return;
    Istantanea snapshot{JsonBox(*manifest), {}, {}};
    auto add = [&](const QString& rel, const fs::path& file) {
      if (!OrvCloudClient::relAccettabile(rel)) return;
      const std::optional<QString> hash = _hashDiFile(file);
      std::error_code sizeError;
      const auto size = fs::file_size(file, sizeError);
      if (!hash || sizeError) return;
      snapshot.blobs.push_back({OrvCloudClient::normalizzaRel(rel), *hash, qint64(size)});
      snapshot.fileDiHash[*hash] = file;
    };
    for (const QString& dir : cartelleReplicate()) {
      const fs::path blobs = folder / dir.toStdU16String();
      std::error_code listError;
      if (!fs::is_directory(fs::symlink_status(blobs, listError))) continue;
      std::vector<fs::path> files;
      for (const fs::directory_entry& entry : fs::directory_iterator(blobs, listError)) {
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        const QString name = qPath(file.filename());
        if (!ReplicaProjectFiles::escluso(dir + '/' + name)) add(dir + '/' + name, file);
      }
    }
    for (const char* top : {"thumb.png", "preview.png"}) {
      std::error_code topError;
      if (fs::is_regular_file(fs::symlink_status(folder / top, topError)))
        add(QString::fromLatin1(top), folder / top);
    }
    taken->emplace(std::move(snapshot));
  };
  co_await _nelTurno(AtomicFileWriter::keyFor(folder), std::move(work));
  co_return std::move(*taken);
}

QCoro::Task<bool> OrvCloudSyncEngine::_completaBiforcazione(ReplicaOutbox outbox, ReplicaOutboxEntry entry,
                                                            bool resume) {
  const QString forkId = resume && entry.forkInto && !entry.forkInto->isEmpty()
                             ? *entry.forkInto
                             : _idForkLibero(entry.kind, entry.projectId);
  if (entry.forkInto != forkId) {
    // Written first, so that an interrupted fork resumes under the same id.
    entry = entry.copyWith({.forkInto = forkId});
    co_await outbox.scrivi(entry);
  }
  const fs::path source = cartellaProgetto(entry.kind, entry.projectId);
  const fs::path target = cartellaProgetto(entry.kind, forkId);
  std::function<QCoro::Task<void>()> copy = [this, &outbox, &entry, source, target,
                                             forkId]() -> QCoro::Task<void> {
    std::error_code error;
    if (!fs::exists(target, error))
      ReplicaProjectFiles::copiaCartella(source, target, CloudIndexMerge::nowMicros());
    _rigaFork(entry.kind, entry.projectId, forkId);
    co_await outbox.accoda(entry.kind, forkId);
  };
  co_await _nelTurno(AtomicFileWriter::keyFor(source), std::move(copy));
  std::optional<OrvCloudClaimedInto> claimed;
  try {
    const OrvCloudProject project = co_await client_.project(entry.projectId);
    if (!project.deleted && project.manifest) {
      co_await _scrivi(source, project);
      _aggiornaRigaIndice(entry.kind, entry.projectId, project.title, project.updatedAt);
    }
    const ReplicaOutboxEntry done = entry.copyWith({.attempts = 0,
                                                    .azzeraErrore = true,
                                                    .azzeraFork = true,
                                                    .baseRev = project.rev,
                                                    .state = ReplicaOutboxState::done});
    co_await outbox.scrivi(done);
    if (ReplicaPorte::libreriaCambiata) ReplicaPorte::libreriaCambiata();
    co_return true;
  } catch (const OrvCloudClaimedInto& error) {
    logLine(u"[orvcloud] ", QStringLiteral("biforcazione interrotta dal sigillo"));
    claimed.emplace(error);
  } catch (const OrvCloudException& error) {
    logLine(u"[orvcloud] ", QStringLiteral("biforcazione rimandata (") + error.code() + ')');
    _segnalaAvviso(error, entry.projectId);
  }
  if (claimed) co_await _sigilloDelServer(*claimed);
  co_return false;
}

void OrvCloudSyncEngine::_rigaFork(const QString& kind, const QString& sourceId, const QString& forkId) {
  const ReplicaKind* k = genere(kind);
  if (!k) throw std::invalid_argument("kind: genere sconosciuto");
  CloudIndexPrefs index(tenant());
  const QString key = QString::fromLatin1(k->indexKey);
  std::vector<Json> rows = index.loadRows(key, true);
  std::optional<Json> source;
  for (const Json& row : rows) {
    const std::optional<QString> id = CloudIndexMerge::idDi(row);
    if (id == forkId) return;
    if (id == sourceId && !source) source = row;
  }
  Json row = source ? *source : Json{{"id", sourceId.toStdString()}, {"title", sourceId.toStdString()}};
  const QString title = row.contains("title") && !row["title"].is_null() ? testoDi(row, "title") : sourceId;
  const std::string now = CloudIndexMerge::adessoIso().toStdString();
  row["id"] = forkId.toStdString();
  row["title"] = titoloFork(title).toStdString();
  row["createdAt"] = now;
  row["updatedAt"] = now;
  row.erase("deletedAt");
  rows.insert(rows.begin(), std::move(row));
  const TenantRead<QString> saved = index.saveRows(key, rows);
  if (!saved.status.ok()) throw std::runtime_error(saved.status.error().toStdString());
  if (ReplicaPorte::libreriaCambiata) ReplicaPorte::libreriaCambiata();
}

}  // namespace orv::ui
