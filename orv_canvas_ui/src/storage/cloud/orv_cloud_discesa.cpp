// The download side of the maker's cloud engine: the index read from the stored cursor,
// each row applied when it collides with nothing local, a remote project written into
// its folder blob by blob (each checked against its hash) and the manifest last.

#include <qcoro/qcorofuture.h>

#include <QCryptographicHash>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/cloud/replica_project_files.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file_writer.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

bool statoInCorso(ReplicaOutboxState state) {
  return state == ReplicaOutboxState::pending || state == ReplicaOutboxState::uploading ||
         state == ReplicaOutboxState::conflict;
}

void scritto(const Status& status) {
  if (!status.ok()) throw std::runtime_error(status.error().toStdString());
}

}  // namespace

QCoro::Task<OrvCloudSyncReport> OrvCloudSyncEngine::pull() {
  if (sigillato()) co_return OrvCloudSyncReport{.avviso = avviso_->value()};
  const ReplicaOutbox outbox = ReplicaOutbox::perNamespace();
  qint64 cursor = _cursore();
  OrvCloudSyncReport report;
  std::optional<OrvCloudClaimedInto> claimed;
  try {
    for (int page = 0; page < kMaxPages; ++page) {
      const OrvCloudIndexPage read = co_await client_.index(cursor);
      for (const OrvCloudIndexRow& row : read.rows) {
        if (co_await _applica(row, outbox)) ++report.scaricati;
      }
      if (!read.hasMore) {
        _salvaCursore(read.serverSeq);
        break;
      }
      // A server that does not move the cursor on would be asked for the same page forever.
      if (read.nextSince <= cursor) break;
      cursor = read.nextSince;
    }
  } catch (const OrvCloudClaimedInto& error) {
    claimed.emplace(error);
  } catch (const OrvCloudException& error) {
    report.avviso = _segnalaAvviso(error, std::nullopt);
  }
  if (claimed) report.avviso = co_await _sigilloDelServer(*claimed);
  co_return report;
}

QCoro::Task<bool> OrvCloudSyncEngine::_applica(OrvCloudIndexRow row, ReplicaOutbox outbox) {
  const ReplicaKind* kind = genere(row.kind);
  if (!kind || !kind->replicated || row.projectId.isEmpty()) co_return false;
  // The id becomes a folder and a deletion: one such as ".." would reach the whole library.
  if (!OrvCloudClient::idAccettabile(row.projectId)) {
    logLine(u"[orvcloud] ",
            QStringLiteral("riga remota saltata, id non accettabile: \"%1\"").arg(row.projectId));
    co_return false;
  }
  const std::optional<ReplicaOutboxEntry> entry = outbox.leggi(row.kind, row.projectId);
  if (entry && statoInCorso(entry->state)) co_return false;
  if (entry && entry->baseRev >= row.rev) co_return false;
  const fs::path folder = cartellaProgetto(row.kind, row.projectId);
  if (!entry && _cartellaConDocumento(folder)) {
    // Sent with base revision 0: a server that holds a newer one answers with a conflict,
    // and the local copy is forked.
    co_await outbox.accoda(row.kind, row.projectId);
    co_return false;
  }
  if (row.deleted) {
    const Status gone = co_await _cancellaLocale(row.kind, row.projectId);
    scritto(gone);
    co_await _scriviInPasso(outbox, row.kind, row.projectId, row.rev);
    co_return true;
  }
  const std::optional<Json> local = _rigaIndice(row.kind, row.projectId);
  const Json remote = rigaRemota(row.projectId, local, row.title, row.updatedAt);
  if (local && &CloudIndexMerge::vince(&*local, remote) != &remote) co_return false;
  const OrvCloudProject project = co_await client_.project(row.projectId);
  if (project.deleted || !project.manifest) co_return false;
  co_await _scrivi(folder, project);
  _aggiornaRigaIndice(row.kind, row.projectId, project.title, project.updatedAt);
  co_await _scriviInPasso(outbox, row.kind, row.projectId, project.rev);
  if (ReplicaPorte::libreriaCambiata) ReplicaPorte::libreriaCambiata();
  co_return true;
}

QCoro::Task<void> OrvCloudSyncEngine::_scriviInPasso(const ReplicaOutbox& outbox, const QString& kind,
                                                     const QString& id, qint64 baseRev) {
  const std::optional<ReplicaOutboxEntry> old = outbox.leggi(kind, id);
  ReplicaOutboxEntry entry;
  entry.projectId = id;
  entry.kind = kind;
  entry.baseRev = baseRev;
  entry.dirtySince = old && !old->dirtySince.isEmpty() ? old->dirtySince : CloudIndexMerge::adessoIso();
  entry.state = ReplicaOutboxState::done;
  co_await outbox.scrivi(entry);
}

bool OrvCloudSyncEngine::_cartellaConDocumento(const std::filesystem::path& folder) {
  try {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return false;
    const std::optional<QByteArray> text =
        AtomicFileWriter::queue().readJsonWithBackup(folder / "manifest.json", folder);
    if (!text || text->isEmpty()) return false;
    const std::optional<Json> map = parseJson(std::string_view(text->constData(), size_t(text->size())));
    return map && map->is_object();
  } catch (const std::exception&) {
    return false;
  }
}

QCoro::Task<void> OrvCloudSyncEngine::_scrivi(std::filesystem::path folder, OrvCloudProject project) {
  fs::create_directories(folder);
  std::function<QCoro::Task<void>()> work = [this, folder, &project]() -> QCoro::Task<void> {
    for (const OrvCloudBlobRef& blob : project.blobs) {
      const QString rel = OrvCloudClient::normalizzaRel(blob.rel);
      // A drive or stream name (":") would make the path leave the folder on Windows.
      if (!OrvCloudClient::relAccettabile(blob.rel) || ReplicaProjectFiles::escluso(rel) || rel.contains(':'))
        continue;
      const fs::path target = folder / rel.toStdU16String();
      if (_hashDiFile(target) == blob.hash) continue;
      const QByteArray bytes = co_await client_.getBlob(blob.hash);
      // What arrived must be what the project names, or the row fails and the cursor stays.
      const QString got =
          QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
      if (got != blob.hash.toLower()) {
        throw OrvCloudException(QStringLiteral("hash_mismatch"), 0,
                                QStringLiteral("blob ") + blob.hash + QStringLiteral(" di ") + rel);
      }
      fs::create_directories(target.parent_path());
      QFuture<Status> written = AtomicFileWriter::writeBytes(target, bytes);
      scritto(co_await written);
    }
    QFuture<Status> manifest = AtomicFileWriter::writeString(
        folder / "manifest.json", QString::fromStdString(dumpJson(**project.manifest)), true);
    scritto(co_await manifest);
  };
  co_await _nelTurno(AtomicFileWriter::keyFor(folder), std::move(work));
}

}  // namespace orv::ui
