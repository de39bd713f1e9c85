#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_thumbs.h"

#include <qcoro/qcorofuture.h>

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "orv_canvas_ui/src/features/design/bundle/blob_safe_id.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/sorelle_del_risultato.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace {

// The set keeps no removal of its own.
void forgetKey(InsertionOrderedSet& set, const QString& key) {
  if (!set.contains(key)) return;
  InsertionOrderedSet kept;
  for (const QString& k : set.keys()) {
    if (k != key) kept.add(k);
  }
  set = std::move(kept);
}

void logAi(const QString& line) {
  Logger::instance().print(QStringLiteral("[design_ai] ") + line);
}

// Waited for without a result first: a write that a closing store dropped ends cancelled,
// with none to read, and counts as failed.
QCoro::Task<BlobWrite> awaitBlobWrite(QFuture<BlobWrite> write) {
  QFuture<void> finished(write);
  co_await qCoro(finished).waitForFinished();
  if (write.resultCount() == 0)
    co_return BlobWrite{Status::failure(QStringLiteral("blob write cancelled")), {}};
  co_return write.result();
}

QCoro::Task<std::optional<QString>> writeThumbnail(ProjectBundleStore* store, std::filesystem::path folder,
                                                   QString jobId, QByteArray bytes) {
  const std::optional<QByteArray> thumb = AiResultThumbs::miniaturaDi(bytes);
  if (!thumb) co_return std::nullopt;
  const QString name = AiResultThumbs::refMiniatura(jobId);
  if (!store) {
    logAi(QStringLiteral("miniatura non scritta (%1): nessun archivio del progetto").arg(name));
    co_return std::nullopt;
  }
  QFuture<BlobWrite> write = ProjectBundleSessionIo(*store).writeAcquisitionBlob(folder, name, *thumb, true);
  const BlobWrite written = co_await awaitBlobWrite(std::move(write));
  if (!written.status.ok()) {
    logAi(QStringLiteral("miniatura non scritta (%1): %2").arg(name, written.status.error()));
    co_return std::nullopt;
  }
  co_return name;
}

// The store is the editor's: once the editor is gone nothing more is written through it.
QCoro::Task<std::optional<QString>> writeResultBlobs(ProjectBundleStore* store, AliveToken alive,
                                                     std::filesystem::path folder, QString blobName,
                                                     QString jobId, QByteArray bytes) {
  const PianoPersistenzaAi plan = AiResultThumbs::pianoPer(store && store->bundleModeEnabled());
  if (plan.blobPieno) {
    QFuture<BlobWrite> write = ProjectBundleSessionIo(*store).writeAcquisitionBlob(folder, blobName, bytes);
    const BlobWrite written = co_await awaitBlobWrite(std::move(write));
    if (!written.status.ok()) throw std::runtime_error(written.status.error().toStdString());
    if (!alive.isAlive()) co_return std::nullopt;
  }
  auto thumb = writeThumbnail(store, folder, jobId, bytes);
  std::optional<QString> name = co_await std::move(thumb);
  co_return name;
}

// The folder's file of a blob, or none when it is missing, empty or not a blob name.
std::optional<QByteArray> readFolderBlob(const std::filesystem::path& folder, const QString& ref) {
  if (!ProjectBundleStore::isValidBlobRef(ref)) return std::nullopt;
  QFile file(ProjectBundleStore::_join(folder, ref));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

}  // namespace

QString _localBlobFileUrl(const std::filesystem::path& folder, const QString& blobName) {
  return QUrl::fromLocalFile(qPath(ProjectBundleStore::_join(folder, blobName))).toString();
}

QCoro::Task<std::optional<QString>> DesignScreenAiThumbs::_scriviBlobRisultatoAi(std::filesystem::path folder,
                                                                                 QString blobName,
                                                                                 QString jobId,
                                                                                 QByteArray bytes) {
  return writeResultBlobs(s_._bundleStore, s_._aliveToken(), std::move(folder), std::move(blobName),
                          std::move(jobId), std::move(bytes));
}

QCoro::Task<std::optional<QString>> DesignScreenAiThumbs::_scriviMiniaturaAi(std::filesystem::path folder,
                                                                             QString jobId,
                                                                             QByteArray bytes) {
  return writeThumbnail(s_._bundleStore, std::move(folder), std::move(jobId), std::move(bytes));
}

void DesignScreenAiThumbs::_annotaMiniaturaAi(const std::filesystem::path& folder, const QString& resultUrl,
                                              const std::optional<QString>& thumbName) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  if (!thumbName) return;
  const AiResultRecord* record = s_._aiResultRecords.find(resultUrl);
  if (!record) return;
  s_._aiResultRecords.put(resultUrl, record->copyWith(*thumbName));
  ai->_aiPreviews[resultUrl] = _localBlobFileUrl(folder, *thumbName);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenAiThumbs::_aggiungiSorelleRisultato(const AiJobState& job) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  if (job.kind != AiJobKind::image) return;
  DesignScreenAiJobs jobs(s_);
  const QString tag = jobs._tagOf(job.jobId);
  if (DesignScreenAiJobs::isPersonalTag(tag)) return;
  for (const AiJobState& sister : sorelleDelRisultato(job)) {
    const bool held = std::any_of(ai->_aiJobs.begin(), ai->_aiJobs.end(),
                                  [&](const AiJobState& j) { return j.jobId == sister.jobId; });
    if (held) continue;
    if (!tag.isEmpty()) s_._aiJobTags[sister.jobId] = tag;
    jobs._upsertAiJob(sister);
    DesignScreenSessionPersistence(s_)._persistAiResultForJob(sister);
    DesignScreenComponi(s_)._registraOrigineAi(sister);
  }
}

std::optional<VistaRisultatoAi> DesignScreenAiThumbs::_vistaRisultatoAi(
    const AiResultRecord& record, const std::optional<std::filesystem::path>& folder,
    const std::optional<BlobReader>& readBlob) const {
  if (!folder) return AiResultThumbs::vistaPer(record, std::nullopt, std::nullopt);
  const auto read = [&](const QString& ref) -> std::optional<QByteArray> {
    if (!ProjectBundleStore::isValidBlobRef(ref)) return std::nullopt;
    return readBlob ? (*readBlob)(ref) : readFolderBlob(*folder, ref);
  };
  std::optional<QString> preview;
  if (record.thumbFile) {
    const std::optional<QByteArray> bytes = read(*record.thumbFile);
    if (bytes && !bytes->isEmpty()) preview = _localBlobFileUrl(*folder, *record.thumbFile);
  }
  std::optional<QString> full;
  if (const std::optional<QByteArray> bytes = read(record.file); bytes && !bytes->isEmpty())
    full = _localBlobFileUrl(*folder, record.file);
  return AiResultThumbs::vistaPer(record, full, preview);
}

void DesignScreenAiThumbs::_registraVistaRisultatoAi(const QString& key, const AiResultRecord& record,
                                                     const VistaRisultatoAi& view) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  if (view.url != key) s_._aiResultRecords.put(view.url, record);
  forgetKey(s_._aiRecordsNotShown, key);
  if (view.anteprimaLocale()) ai->_aiPreviews[view.url] = view.anteprima;
  if (DesignScreenAiJobs::isPersonalTag(record.tag)) {
    const QString prefix = record.tag.endsWith(QStringLiteral(":variante"))  ? QStringLiteral("var_")
                           : record.tag.endsWith(QStringLiteral(":stencil")) ? QStringLiteral("stencil_")
                                                                             : QStringLiteral("ref_");
    PersonalReadyItem item{.id = prefix + _blobSafeId(record.id),
                           .label = record.label,
                           .imageUrl = view.url,
                           .jobId = record.jobId.value_or(QString())};
    auto& items = ai->_personalReadyItems;
    if (std::none_of(items.begin(), items.end(), [&](const PersonalReadyItem& i) { return i.id == item.id; }))
      items.push_back(std::move(item));
    DesignScreenAiJobs(s_)._rememberShownResults();
    return;
  }
  AiJobState job;
  job.jobId = record.jobId.value_or(record.id);
  job.label = record.label;
  job.status = AiJobStatus::succeeded;
  job.progress = 100;
  job.imageUrl = view.url;
  if (record.createdAt) job.startedAt = *record.createdAt * 1000;
  auto& jobs = ai->_aiJobs;
  if (std::none_of(jobs.begin(), jobs.end(), [&](const AiJobState& j) { return j.jobId == job.jobId; }))
    jobs.push_back(std::move(job));
  DesignScreenAiJobs(s_)._rememberShownResults();
}

void DesignScreenAiThumbs::_rimuoviRisultatoAiPersistito(const std::optional<QString>& url) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  if (!url || url->isEmpty()) return;
  ai->_aiPreviews.erase(*url);
  const AiResultRecord* found = s_._aiResultRecords.find(*url);
  if (!found) {
    forgetKey(s_._aiRecordsNotShown, *url);
    return;
  }
  const AiResultRecord record = *found;
  std::vector<QString> keys;
  for (const auto& [key, r] : s_._aiResultRecords.entries()) {
    if (r.id == record.id) keys.push_back(key);
  }
  for (const QString& key : keys) {
    s_._aiResultRecords.erase(key);
    forgetKey(s_._aiRecordsNotShown, key);
    ai->_aiPreviews.erase(key);
  }
  _cancellaMiniaturaAi(record);
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

void DesignScreenAiThumbs::_cancellaMiniaturaAi(const AiResultRecord& record) {
  if (!record.thumbFile || !ProjectBundleStore::isValidBlobRef(*record.thumbFile)) return;
  const std::optional<std::filesystem::path> folder =
      DesignScreenSessionPersistence(s_)._projectSessionDirIfAny();
  if (!folder) return;
  std::error_code error;
  std::filesystem::remove(ProjectBundleStore::_join(*folder, *record.thumbFile), error);
  if (error)
    logAi(QStringLiteral("miniatura non cancellata (%1): %2")
              .arg(*record.thumbFile, QString::fromStdString(error.message())));
}

std::optional<QString> DesignScreenAiThumbs::_urlRisultatoAiDiJob(const QString& jobId) const {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  for (const AiJobState& job : ai->_aiJobs) {
    if (job.jobId == jobId) return job.resultUrl();
  }
  return std::nullopt;
}

std::optional<QString> DesignScreenAiThumbs::_urlRisultatoAiDiItemPersonale(const QString& id) const {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  for (const PersonalReadyItem& item : ai->_personalReadyItems) {
    if (item.id == id) return item.imageUrl;
  }
  return std::nullopt;
}

std::optional<QString> DesignScreenAiThumbs::_anteprimaAiDi(const std::optional<QString>& url) const {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  if (!url) return std::nullopt;
  const auto it = ai->_aiPreviews.find(*url);
  if (it == ai->_aiPreviews.end()) return std::nullopt;
  return it->second;
}

void DesignScreenAiThumbs::_snackSorgenteAiPersa(const std::exception& error) {
  if (AiResultThumbs::sorgentePersa(error)) {
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.ai_result_gone")));
    return;
  }
  DesignScreenLayout(s_)._snackApiError(error);
}

}  // namespace orv::ui
