#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"

#include <qcoro/qcorofuture.h>

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/design/records/workshop_inline_image.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_thumbs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_layers.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_client_references.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cover.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_mannequin.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_sheets.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

AiResultRecord aiResultRecordFor(const DesignScreenState& s, const AiJobState& job, const QString& url) {
  AiResultRecord r;
  r.id = job.jobId;
  r.jobId = job.jobId;
  const auto tag = s._aiJobTags.find(job.jobId);
  r.tag = tag == s._aiJobTags.end() || tag->second.isEmpty() ? QStringLiteral("genera") : tag->second;
  r.kind = QStringLiteral("image");
  r.label = job.label;
  r.createdAt = s._timers().nowMicros() / 1000;
  r.file = QStringLiteral("ai/") + _blobSafeId(job.jobId) + QStringLiteral(".png");
  std::optional<ImageGenTier> tier = job.tier;
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s);
  if (const auto invio = ai->_aiComposeSubmissions.find(job.jobId);
      invio != ai->_aiComposeSubmissions.end()) {
    r.prompt = invio->second.prompt;
    r.mode = invio->second.modo;
    tier = invio->second.tier;
  }
  if (tier) r.tier = imageGenTierName(*tier);
  r.sessionId = job.sessionId;
  r.refs = job.refs;
  r.responseId = job.responseId;
  r.resultUrl = url;
  r.remoteUrl = url;
  return r;
}

QCoro::Task<> persistAiResult(DesignScreenState* s, AliveToken alive, std::filesystem::path folder,
                              QString url, AiResultRecord record) {
  try {
    auto download = _downloadNetworkBytes(*s, url);
    QByteArray bytes = co_await std::move(download);
    if (!alive.isAlive()) co_return;
    if (bytes.isEmpty()) throw std::runtime_error("empty_image");
    auto write =
        DesignScreenAiThumbs(*s)._scriviBlobRisultatoAi(folder, record.file, record.id, std::move(bytes));
    const std::optional<QString> thumb = co_await std::move(write);
    if (!alive.isAlive()) co_return;
    DesignScreenAiThumbs(*s)._annotaMiniaturaAi(folder, url, thumb);
    DesignScreenDrafts(*s).scheduleDraftAutoSave();
  } catch (const std::exception& e) {
    if (alive.isAlive()) s->_aiResultRecords.erase(url);
    Logger::instance().print(QStringLiteral("[design_ai] persistenza risultato AI fallita (%1): %2")
                                 .arg(url, QString::fromUtf8(e.what())));
  }
}

}  // namespace

EncodedProject encodeProjectSnapshot(OrvCanvasProjectLoad document, const BlobWriter* writeBlob,
                                     ProjectCodecStats* stats) {
  if (!writeBlob) {
    for (ClientReferenceRecord& r : document.clientReferences) {
      if (r.pngBase64 && isOverWorkshopInlineLimit(*r.pngBase64)) r.pngBase64.reset();
    }
  }
  const std::optional<QString> format =
      writeBlob ? std::optional<QString>(QStringLiteral("bundle")) : std::nullopt;
  return OrvCanvasProjectCodec::encodeDocument(document, format, stats, writeBlob);
}

QString captureBlobName(const QString& itemId, int shot) {
  const QString safe = _blobSafeId(itemId);
  if (shot == 0) return QStringLiteral("captures/") + safe + QStringLiteral(".jpg");
  return QStringLiteral("captures/%1_%2.jpg").arg(safe).arg(shot);
}

ProjectSessionRecord DesignScreenSessionPersistence::_encodeSessionRecord() {
  CanvasStateAccessors a(s_);
  ProjectSessionRecord r;
  r.viewport = s_._disposing && s_._finalCapture ? s_._finalCapture->viewport : s_._viewport().matrix();
  r.selectedImageId = a._selectedImageId();
  r.activeTool = drawToolName(a._tool());
  r.symmetryVertical = a._symmetryVertical();
  r.symmetryHorizontal = a._symmetryHorizontal();
  r.symmetryAxes = a._symmetryAxes();
  r.symmetryLastRadialAxes = a._symmetryLastRadialAxes();
  r.symmetryMandala = a._symmetryMandala();
  r.symmetryAngle = a._symmetryAngle();
  if (s_._symmetryCenter) {
    r.symmetryCenterX = s_._symmetryCenter->x();
    r.symmetryCenterY = s_._symmetryCenter->y();
  }
  return r;
}

std::vector<CaptureRecord> DesignScreenSessionPersistence::_encodeCaptureRecords() const {
  // No gallery is linked here: every record stays, in insertion order.
  return SessionRecordsPolicy::encodeCaptureRecords(s_._captureRecords);
}

std::vector<AiResultRecord> DesignScreenSessionPersistence::_encodeAiResultRecords() const {
  // The editor's last save may run after it is gone, and its job list with it: the results it
  // showed at its last change serve then.
  const std::vector<QString> shown =
      s_._mounted() ? DesignScreenAiJobs(s_)._shownResultUrls() : s_._aiResultsShown;
  return SessionRecordsPolicy::encodeAiRecords(s_._aiResultRecords, s_._aiRecordsNotShown, shown);
}

OrvCanvasProjectLoad DesignScreenSessionPersistence::_projectDocument() {
  OrvCanvasProjectLoad d;
  DesignScreenFloatingSheets geometry(s_);
  const auto& sheets = s_._doc().sheets();
  for (std::size_t i = 0; i < sheets->length(); ++i) {
    const DesignCanvasSheetPtr& sheet = (*sheets)[i];
    const bool keepOwn = s_._awaitingProjectFit && sheet->logicalPaintSize;
    d.sheets.push_back(sheet->copyWith(
        std::nullopt, std::nullopt,
        keepOwn ? sheet->logicalPaintSize : geometry._sheetContentPaintSize(static_cast<int>(i))));
  }
  d.activeSheetIndex = s_._doc().activeSheetIndex();
  d.docWidthMm = s_._docWidthMm;
  d.docHeightMm = s_._docHeightMm;
  d.brushes = s_._loadedBrushes;
  d.session = _encodeSessionRecord();
  d.aiResults = _encodeAiResultRecords();
  d.captures = _encodeCaptureRecords();
  d.clientReferences = DesignScreenClientReferences(s_)._encodeClientReferenceRecords();
  d.pendingJobs = s_._pendingJobs;
  std::vector<ImageLeftOut> leftOut;
  DesignScreenStencilLayers stencil(s_);
  d.stencilWorkshop = stencil._encodeStencilWorkshopRecord(&leftOut);
  d.stencilReadyItems = stencil._encodeStencilReadyItems();
  d.coverVariants = DesignScreenCover(s_)._encodeCoverVariants();
  d.mannequinWorkshop = DesignScreenMannequin(s_)._encodeMannequinWorkshopRecord(&leftOut);
  d.sectionUi = DesignScreenSheets(s_)._encodeSectionUiRecord();
  _noticeImagesLeftOut(leftOut);
  return d;
}

EncodedProject DesignScreenSessionPersistence::_encodeProjectJson(const BlobWriter* writeBlob,
                                                                  ProjectCodecStats* stats) {
  OrvCanvasProjectLoad document = _projectDocument();
  document.clientReferences =
      clientReferencesForSave(std::move(document.clientReferences), writeBlob != nullptr);
  return encodeProjectSnapshot(document, writeBlob, stats);
}

std::optional<std::filesystem::path> DesignScreenSessionPersistence::_projectSessionDirIfAny() const {
  if (s_.portfolioProjectId && s_._portfolioStore)
    return s_._portfolioStore->projectDirectory(*s_.portfolioProjectId);
  const std::optional<QString> draft = s_._draftId ? s_._draftId : s_.draftId;
  if (draft && s_._draftsStore) return s_._draftsStore->draftDirectory(*draft);
  return std::nullopt;
}

std::optional<std::filesystem::path> DesignScreenSessionPersistence::_projectBundleDirIfAny() const {
  if (!s_._bundleStore || !s_._bundleStore->bundleModeEnabled()) return std::nullopt;
  return _projectSessionDirIfAny();
}

QFuture<Status> DesignScreenSessionPersistence::_writeCaptureBlobs(CaptureToPersist capture) {
  const std::optional<std::filesystem::path> folder = _projectBundleDirIfAny();
  if (!folder) return QtFuture::makeReadyFuture(Status::success());
  CaptureRecord record = std::move(capture.record);
  record.file = captureBlobName(record.id);
  record.shots.clear();
  const bool scan = record.kind == QStringLiteral("scanShot");
  if (scan) {
    for (int i = 0; i < static_cast<int>(capture.shots.size()); ++i)
      record.shots.append(captureBlobName(record.id, i));
  }
  ProjectBundleSessionIo io(*s_._bundleStore);
  QList<QFuture<BlobWrite>> writes;
  const int count = scan ? static_cast<int>(capture.shots.size()) : std::min<int>(1, capture.shots.size());
  for (int i = 0; i < count; ++i) {
    const QString ref = scan ? record.shots[i] : record.file;
    writes.append(io.writeAcquisitionBlob(*folder, ref, capture.shots[static_cast<std::size_t>(i)], true));
  }
  const AliveToken alive = s_._aliveToken();
  DesignScreenState* state = &s_;
  return QtFuture::whenAll(writes.begin(), writes.end())
      .then(QCoreApplication::instance(), [alive, state, record](const QList<QFuture<BlobWrite>>& done) {
        for (const QFuture<BlobWrite>& w : done) {
          const Status status = w.result().status;
          if (status.ok()) continue;
          Logger::instance().print(QStringLiteral("[design_captures] persistenza scatto fallita (%1): %2")
                                       .arg(record.id, status.error()));
          return status;
        }
        if (!alive.isAlive()) return Status::success();
        state->_captureRecords.put(record.id, record);
        DesignScreenDrafts(*state).scheduleDraftAutoSave();
        return Status::success();
      });
}

void DesignScreenSessionPersistence::_noticeImagesLeftOut(const std::vector<ImageLeftOut>& leftOut) {
  // Keyed by the image itself (id and pixels), so a new image is told again; the keys are
  // unique in the process, so one set serves every editor.
  static QSet<QString> noticed;
  QStringList names;
  for (const ImageLeftOut& image : leftOut) {
    Logger::instance().print(QStringLiteral("[design_autosave] immagine oltre 2 MB non salvata: ") +
                             image.name);
    if (noticed.contains(image.key)) continue;
    noticed.insert(image.key);
    names.append(image.name);
  }
  if (names.isEmpty() || s_._disposing || !s_._mounted()) return;
  DesignScreenLayout(s_)._snack(
      S::current()->t(QStringLiteral("design.images_not_saved_too_large"),
                      {{QStringLiteral("names"), names.join(QStringLiteral(", "))}}),
      6);
}

QCoro::Task<> DesignScreenSessionPersistence::_persistAiResultForJob(const AiJobState& job) {
  const std::optional<QString>& url = job.imageUrl;
  if (job.kind != AiJobKind::image || !url || url->isEmpty() || url->startsWith(QStringLiteral("file://")))
    return []() -> QCoro::Task<> { co_return; }();
  if (s_._aiResultRecords.find(*url)) return []() -> QCoro::Task<> { co_return; }();
  const std::optional<std::filesystem::path> folder = _projectSessionDirIfAny();
  if (!folder || !s_._mounted()) return []() -> QCoro::Task<> { co_return; }();
  AiResultRecord record = aiResultRecordFor(s_, job, *url);
  s_._aiResultRecords.put(*url, record);
  return persistAiResult(&s_, s_._aliveToken(), *folder, *url, std::move(record));
}

void DesignScreenSessionPersistence::_restoreAiResults(const std::vector<AiResultRecord>& records,
                                                       const std::optional<std::filesystem::path>& folder,
                                                       const std::optional<BlobReader>& readBlob) {
  if (records.empty()) return;
  std::function<QString(const QString&)> keyOf;
  if (folder) keyOf = [dir = *folder](const QString& file) { return _localBlobFileUrl(dir, file); };
  const auto registered =
      SessionRecordsPolicy::registerAiRecords(s_._aiResultRecords, s_._aiRecordsNotShown, keyOf, records);
  const std::optional<std::filesystem::path> dir = folder ? folder : _projectSessionDirIfAny();
  if (!s_._mounted()) return;
  DesignScreenAiThumbs thumbs(s_);
  DesignScreenComponi origins(s_);
  bool shown = false;
  for (const auto& [key, record] : registered) {
    const std::optional<VistaRisultatoAi> view = thumbs._vistaRisultatoAi(record, dir, readBlob);
    if (!view) continue;
    s_._aiJobTags[record.jobId.value_or(record.id)] = record.tag;
    origins._registraOrigineAiDaRecord(view->url, record);
    if (key != view->url) origins._registraOrigineAiDaRecord(key, record);
    thumbs._registraVistaRisultatoAi(key, record, *view);
    shown = true;
  }
  if (shown) DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenSessionPersistence::_onGalleryItemRemoved(const QString& itemId) {
  if (s_._disposing) return;
  if (s_._captureRecords.erase(itemId)) {
    DesignScreenDrafts(s_).scheduleDraftAutoSave();
  }
}

}  // namespace orv::ui
