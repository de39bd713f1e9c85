// The Drive engine's conflict fork: the local copy of a project that another device
// changed on Drive becomes a new project with its own id and a "(+)" title, queued for
// upload; the project id takes the Drive version, downloaded over the local folder.

#include <QFile>
#include <system_error>

#include "orv_canvas_ui/src/storage/cloud/bundle_hooks.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/drive_sync_engine.h"
#include "orv_canvas_ui/src/storage/cloud/lavoro_condiviso.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/cloud/replica_project_files.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file_writer.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

constexpr QStringView kForkTag = u"[drive] ";

// Runs the work in the folder's turn of the write queue, so no save lands in it meanwhile.
QCoro::Task<bool> nelTurnoDi(const fs::path& folder, std::function<QCoro::Task<bool>()> work) {
  QFuture<bool> turn = AtomicFileWriter::synchronized<bool>(AtomicFileWriter::keyFor(folder),
                                                            [work]() { return avviaCondiviso<bool>(work); });
  co_return co_await turn;
}

void libreriaCambiata() {
  if (BundleHooks::libreriaCambiata) BundleHooks::libreriaCambiata();
}

// Puts the downloaded files in place: everything else first, the manifest last, so the
// folder is never a manifest over blobs it does not have yet.
void posaScaricati(const fs::path& temporary, const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(temporary)) {
    if (item.is_regular_file()) files.push_back(fs::relative(item.path(), temporary));
  }
  std::stable_partition(files.begin(), files.end(), [](const fs::path& p) { return p != "manifest.json"; });
  for (const fs::path& relative : files) {
    fs::create_directories((folder / relative).parent_path());
    fs::rename(temporary / relative, folder / relative);
  }
  fs::remove_all(temporary);
}

}  // namespace

QString DriveSyncEngine::_idForkLibero(const QString& kind, const QString& id) {
  return OrvCloudSyncEngine::_idForkLibero(kind, id);
}

void DriveSyncEngine::_copiaBundleDrive(const fs::path& source, const fs::path& destination) {
  ReplicaProjectFiles::copiaCartella(source, destination, CloudIndexMerge::nowMicros());
}

void DriveSyncEngine::_rigaForkDrive(Preferences& prefs, const QString& kind, const QString& id,
                                     const QString& forkId) {
  const ReplicaKind* row = OrvCloudSyncEngine::genere(kind);
  if (!row) return;
  const QString key = QString::fromLatin1(row->indexKey);
  CloudIndexPrefs index{TenantPrefs(prefs)};
  std::vector<Json> rows = index.loadRows(key, true);
  const auto withId = [&rows](const QString& wanted) {
    return std::find_if(rows.begin(), rows.end(), [&](const Json& r) {
      return CloudIndexMerge::idDi(r) == std::optional<QString>(wanted);
    });
  };
  if (withId(forkId) != rows.end()) return;
  const auto source = withId(id);
  Json fork = source != rows.end() ? *source : Json{{"id", id.toStdString()}, {"title", id.toStdString()}};
  const auto title = fork.find("title");
  const QString base =
      title != fork.end() && title->is_string() ? QString::fromStdString(title->get<std::string>()) : id;
  fork["id"] = forkId;
  fork["title"] = OrvCloudSyncEngine::titoloFork(base);
  fork["createdAt"] = CloudIndexMerge::adessoIso();
  fork["updatedAt"] = CloudIndexMerge::adessoIso();
  fork.erase("deletedAt");
  rows.insert(rows.begin(), std::move(fork));
  index.saveRows(key, rows);
  libreriaCambiata();
}

void DriveSyncEngine::_aggiornaRigaDaManifest(Preferences& prefs, const QString& kind, const QString& id,
                                              const fs::path& folder) {
  const ReplicaKind* row = OrvCloudSyncEngine::genere(kind);
  if (!row) return;
  const QString key = QString::fromLatin1(row->indexKey);
  QString title;
  QFile manifest(qPath(folder / "manifest.json"));
  if (manifest.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = manifest.readAll();
    const std::optional<Json> map = parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (map && map->is_object() && map->contains("title") && (*map)["title"].is_string())
      title = QString::fromStdString((*map)["title"].get<std::string>());
  } else {
    logLine(kForkTag,
            QStringLiteral("manifest sceso illeggibile per %1: %2").arg(id, manifest.errorString()));
  }
  CloudIndexPrefs index{TenantPrefs(prefs)};
  std::vector<Json> rows = index.loadRows(key, true);
  std::optional<Json> current;
  for (const Json& r : rows) {
    if (CloudIndexMerge::idDi(r) == std::optional<QString>(id)) current = r;
  }
  const Json remote = OrvCloudSyncEngine::rigaRemota(id, current, title, QString());
  index.saveRows(key, CloudIndexMerge::mergeRows(rows, {remote}));
}

QCoro::Task<void> DriveSyncEngine::_scaricaIn(QString folderId, fs::path local,
                                              std::optional<qint64>* manifest) {
  const std::vector<DriveFile> children = co_await client_->figli(folderId);
  for (const DriveFile& child : children) {
    if (!ReplicaProjectFiles::nomeRemotoSicuro(child.nome)) {
      logLine(kForkTag, QStringLiteral("nome rifiutato nello scaricamento: \"%1\"").arg(child.nome));
      continue;
    }
    const fs::path target = local / child.nome.toStdU16String();
    if (child.eCartella) {
      co_await _scaricaIn(child.id, target, nullptr);
      continue;
    }
    const std::optional<QByteArray> bytes = co_await client_->scarica(child.id);
    if (!bytes) continue;
    fs::create_directories(local);
    QFile out(qPath(target));
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.flush())
      throw std::runtime_error("file scaricato non scrivibile: " + utf8Path(target));
    if (manifest && child.nome == QLatin1String("manifest.json")) *manifest = child.versione;
  }
}

QCoro::Task<qint64> DriveSyncEngine::scaricaProgetto(QString kind, QString id, fs::path folder) {
  QStringList segments = segmentiProgetto(kind, PortfolioNamespace::current(), id);
  segments.removeLast();
  const QString kindFolder = co_await cartellaPer(segments);
  const std::optional<DriveFile> project = co_await client_->figlio(kindFolder, id);
  if (!project) co_return 0;
  fs::path temporary = folder;
  temporary += ".tmp-" + std::to_string(CloudIndexMerge::nowMicros());
  std::optional<qint64> version;
  std::exception_ptr failure;
  try {
    co_await _scaricaIn(project->id, temporary, &version);
    std::function<QCoro::Task<bool>()> place = [temporary, folder]() -> QCoro::Task<bool> {
      std::function<bool()> move = [temporary, folder] {
        std::error_code none;
        if (fs::exists(temporary, none)) posaScaricati(temporary, folder);
        return true;
      };
      QCoro::Task<bool> moving = runOnWorker(std::move(move));
      co_return co_await std::move(moving);
    };
    co_await nelTurnoDi(folder, place);
  } catch (...) {
    failure = std::current_exception();
  }
  std::error_code ignored;
  fs::remove_all(temporary, ignored);
  if (failure) std::rethrow_exception(failure);
  co_return version.value_or(0);
}

QCoro::Task<bool> DriveSyncEngine::_completaBiforcazione(ReplicaOutbox box, ReplicaOutboxEntry entry,
                                                         bool riprendi) {
  QString forkId;
  if (riprendi && entry.forkInto) forkId = *entry.forkInto;
  if (forkId.isEmpty()) forkId = _idForkLibero(entry.kind, entry.projectId);
  if (entry.forkInto != std::optional<QString>(forkId)) {
    entry = entry.copyWith({.forkInto = forkId});
    co_await box.scrivi(entry);
  }
  const fs::path folder = OrvCloudSyncEngine::cartellaProgetto(entry.kind, entry.projectId);
  const fs::path forkFolder = OrvCloudSyncEngine::cartellaProgetto(entry.kind, forkId);
  std::optional<DriveException> postponed;
  try {
    std::shared_ptr<Preferences> prefs = prefs_;
    const QString kind = entry.kind;
    const QString id = entry.projectId;
    std::function<QCoro::Task<bool>()> split = [box, prefs, kind, id, forkId, folder,
                                                forkFolder]() -> QCoro::Task<bool> {
      std::error_code none;
      if (!fs::exists(forkFolder, none)) {
        std::function<bool()> copy = [folder, forkFolder] {
          _copiaBundleDrive(folder, forkFolder);
          return true;
        };
        QCoro::Task<bool> copying = runOnWorker(std::move(copy));
        co_await std::move(copying);
      }
      if (prefs) _rigaForkDrive(*prefs, kind, id, forkId);
      co_await box.accoda(kind, forkId);
      co_return true;
    };
    co_await nelTurnoDi(folder, split);
    const qint64 version = co_await scaricaProgetto(entry.kind, entry.projectId, folder);
    if (prefs_) _aggiornaRigaDaManifest(*prefs_, entry.kind, entry.projectId, folder);
    {
      const ReplicaOutboxEntry next = entry.copyWith({.attempts = 0,
                                                      .azzeraErrore = true,
                                                      .azzeraFork = true,
                                                      .baseRev = version,
                                                      .state = ReplicaOutboxState::done});
      co_await box.scrivi(next);
    }
    libreriaCambiata();
    co_return true;
  } catch (const DriveException& error) {
    postponed = error;
  }
  logLine(kForkTag, QStringLiteral("biforcazione rimandata (%1)").arg(postponed->codice()));
  segnalaAvviso(*postponed);
  co_return false;
}

}  // namespace orv::ui
