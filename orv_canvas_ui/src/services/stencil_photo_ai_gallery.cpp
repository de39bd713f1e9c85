#include "orv_canvas_ui/src/services/stencil_photo_ai_gallery.h"

#include <QFile>
#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <array>
#include <utility>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_authenticated_download.h"
#include "orv_canvas_ui/src/features/design/ai/ai_image_prompts.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_guides_overlay.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_job_service.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

constexpr std::array<const char*, 5> kKindNames = {"guides", "tattooMockup", "finalPhoto", "scanShot",
                                                   "videoClip"};

QString errorText(const std::exception& error) {
  return QString::fromUtf8(error.what());
}

}  // namespace

QString stencilPhotoAiKindName(StencilPhotoAiKind kind) {
  return QString::fromLatin1(kKindNames[static_cast<std::size_t>(kind)]);
}

StencilPhotoAiKind stencilPhotoAiKindFromName(const QString& name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i) {
    if (name == QLatin1String(kKindNames[i])) return static_cast<StencilPhotoAiKind>(i);
  }
  return StencilPhotoAiKind::guides;
}

StencilPhotoGalleryLayout galleryLayout(StencilPhotoAiKind kind) {
  switch (kind) {
    case StencilPhotoAiKind::guides:
      return StencilPhotoGalleryLayout::filmstrip;
    case StencilPhotoAiKind::videoClip:
      return StencilPhotoGalleryLayout::row;
    default:
      return StencilPhotoGalleryLayout::grid;
  }
}

StencilPhotoAiItem StencilPhotoAiItem::copyWith(const Changes& c) const {
  StencilPhotoAiItem out = *this;
  if (c.aiImageUrl) out.aiImageUrl = c.aiImageUrl;
  if (c.error) out.error = c.error;
  if (c.jobId) out.jobId = c.jobId;
  if (c.localProcessing) out.localProcessing = *c.localProcessing;
  if (c.originalBytes) out.originalBytes = *c.originalBytes;
  if (c.progress) out.progress = *c.progress;
  if (c.status) out.status = *c.status;
  if (c.thumbBytes) out.thumbBytes = c.thumbBytes;
  return out;
}

bool StencilPhotoAiItem::processing() const {
  return localProcessing || status == AiJobStatus::queued || status == AiJobStatus::running;
}

Json stencilPhotoAiApiFields() {
  Json out = Json::object();
  out["image_model"] = "gpt-image-2";
  out["image_size"] = "1024x1024";
  out["image_quality"] = "low";
  out["image_n"] = 1;
  return out;
}

StencilPhotoAiGalleryNotifier::StencilPhotoAiGalleryNotifier(StencilPhotoAiServices services)
    : StateNotifier<std::vector<StencilPhotoAiItem>>({}), services_(std::move(services)) {}

std::weak_ptr<StencilPhotoAiGalleryNotifier> StencilPhotoAiGalleryNotifier::_weak() {
  return std::static_pointer_cast<StencilPhotoAiGalleryNotifier>(weak_from_this().lock());
}

int StencilPhotoAiGalleryNotifier::processingCount() const {
  return int(std::count_if(state().begin(), state().end(),
                           [](const StencilPhotoAiItem& item) { return item.processing(); }));
}

QString StencilPhotoAiGalleryNotifier::_newId(const char* prefix) const {
  const std::int64_t micros =
      services_.timers ? services_.timers->nowMicros() : QDateTime::currentMSecsSinceEpoch() * 1000;
  return QString::fromLatin1(prefix) + QString::number(micros);
}

void StencilPhotoAiGalleryNotifier::_prepend(StencilPhotoAiItem item) {
  std::vector<StencilPhotoAiItem> next;
  next.reserve(state().size() + 1);
  next.push_back(std::move(item));
  next.insert(next.end(), state().begin(), state().end());
  setState(std::move(next));
}

std::optional<StencilPhotoAiItem> StencilPhotoAiGalleryNotifier::_update(
    QString id, const StencilPhotoAiItem::Changes& changes) {
  std::vector<StencilPhotoAiItem> next = state();
  std::optional<StencilPhotoAiItem> first;
  for (StencilPhotoAiItem& item : next) {
    if (item.id != id) continue;
    item = item.copyWith(changes);
    if (!first) first = item;
  }
  setState(std::move(next));
  return first;
}

void StencilPhotoAiGalleryNotifier::_persist(const std::optional<StencilPhotoAiItem>& item) {
  if (!item || !persist_ || !*persist_) return;
  const PersistHook hook = persist_;
  (*hook)(*item);
}

QString StencilPhotoAiGalleryNotifier::addFinalPhoto(const QByteArray& photo, bool localProcessing,
                                                     double bokeh) {
  StencilPhotoAiItem item;
  item.id = _newId("photo_");
  item.kind = StencilPhotoAiKind::finalPhoto;
  item.originalBytes = photo;
  item.createdAt = QDateTime::currentDateTime();
  item.localProcessing = localProcessing;
  item.bokeh = bokeh;
  _prepend(item);
  if (!localProcessing) _persist(item);
  return item.id;
}

Json StencilPhotoAiGalleryNotifier::_guidesPayload(const QByteArray& upload) {
  Json payload = Json::object();
  payload["prompt"] = AiImagePrompts::stencilAlignmentCheck().toStdString();
  payload["mode"] = "stencil_alignment";
  payload["reference_image_base64"] =
      AiUploadImage::base64PerInvio(upload, QStringLiteral("guides")).toStdString();
  const Json fields = stencilPhotoAiApiFields();
  for (auto field = fields.begin(); field != fields.end(); ++field) payload[field.key()] = field.value();
  return payload;
}

QCoro::Task<> StencilPhotoAiGalleryNotifier::submitGuides(QByteArray photo) {
  StencilPhotoAiItem item;
  item.id = _newId("photo_");
  item.kind = StencilPhotoAiKind::guides;
  item.originalBytes = photo;
  item.createdAt = QDateTime::currentDateTime();
  item.status = AiJobStatus::queued;
  const QString id = item.id;
  _prepend(std::move(item));
  const std::weak_ptr<StencilPhotoAiGalleryNotifier> weak = _weak();
  const std::optional<QByteArray> square = co_await StencilGuidesOverlay::perInvio(photo);
  const auto self = weak.lock();
  if (!self || self->isDisposed()) co_return;
  co_await self->_enqueue(id, _guidesPayload(square.value_or(photo)));
}

QCoro::Task<> StencilPhotoAiGalleryNotifier::_enqueue(QString id, Json payload) {
  const std::weak_ptr<StencilPhotoAiGalleryNotifier> weak = _weak();
  try {
    if (!services_.api || !services_.timers) throw std::runtime_error("no_backend");
    AiJobService service(services_.api, *services_.timers);
    const auto onUpdate = [weak, id](const AiJobState& job) {
      const auto self = weak.lock();
      if (self && !self->isDisposed()) self->_onJobUpdate(id, job);
    };
    const AiJobState first =
        co_await service.submitBackground(QStringLiteral("Median guides"), onUpdate, std::move(payload), {});
    onUpdate(first);
  } catch (const std::exception& error) {
    const auto self = weak.lock();
    if (!self || self->isDisposed()) co_return;
    self->_update(id, {.error = errorText(error), .status = AiJobStatus::failed});
  }
}

void StencilPhotoAiGalleryNotifier::_onJobUpdate(QString id, const AiJobState& job) {
  const auto held = std::find_if(state().begin(), state().end(),
                                 [&](const StencilPhotoAiItem& item) { return item.id == id; });
  if (held != state().end() && held->kind == StencilPhotoAiKind::guides) {
    _onGuidesUpdate(id, job);
    return;
  }
  _update(id, {.aiImageUrl = job.imageUrl,
               .error = job.error,
               .jobId = job.jobId,
               .progress = job.progress,
               .status = job.status});
}

void StencilPhotoAiGalleryNotifier::_onGuidesUpdate(QString id, const AiJobState& job) {
  if (job.status == AiJobStatus::succeeded && job.imageUrl && !job.imageUrl->isEmpty()) {
    if (!composed_.insert(id).second) return;
    _update(id, {.jobId = job.jobId, .progress = job.progress, .status = AiJobStatus::running});
    startUnawaited(u"ZR Design: ", _posaMediane(id, *job.imageUrl));
    return;
  }
  _update(id, {.error = job.error, .jobId = job.jobId, .progress = job.progress, .status = job.status});
}

QCoro::Task<> StencilPhotoAiGalleryNotifier::_posaMediane(QString id, QString url) {
  const std::weak_ptr<StencilPhotoAiGalleryNotifier> weak = _weak();
  const std::shared_ptr<CanvasApi> api = services_.api;
  try {
    const auto held = std::find_if(state().begin(), state().end(),
                                   [&](const StencilPhotoAiItem& item) { return item.id == id; });
    if (held == state().end()) throw std::runtime_error("stencil_photo_item_missing");
    const QByteArray photo = held->originalBytes;
    const QByteArray picture = co_await downloadCanvasAuthenticatedBytes(api->mainSession(), url);
    const std::optional<QByteArray> composed = co_await StencilGuidesOverlay::componi(photo, picture);
    const auto self = weak.lock();
    if (!self || self->isDisposed()) co_return;
    if (!composed) {
      self->_update(id, {.error = S::current()->t(QStringLiteral("design.stencil_photo_guides_not_found")),
                         .status = AiJobStatus::failed});
      co_return;
    }
    self->_persist(
        self->_update(id, {.originalBytes = *composed, .progress = 100, .status = AiJobStatus::succeeded}));
  } catch (const std::exception& error) {
    const auto self = weak.lock();
    if (!self || self->isDisposed()) co_return;
    self->_update(id, {.error = errorText(error), .status = AiJobStatus::failed});
  }
}

void StencilPhotoAiGalleryNotifier::addScanShots(const std::vector<QByteArray>& photos) {
  if (photos.empty()) return;
  StencilPhotoAiItem item;
  item.id = _newId("scan_");
  item.kind = StencilPhotoAiKind::scanShot;
  item.originalBytes = photos.front();
  item.shots = photos;
  item.createdAt = QDateTime::currentDateTime();
  _prepend(item);
  _persist(item);
}

QString StencilPhotoAiGalleryNotifier::addVideoClip(const QString& path) {
  StencilPhotoAiItem item;
  item.id = _newId("video_");
  item.kind = StencilPhotoAiKind::videoClip;
  item.videoPath = path;
  item.createdAt = QDateTime::currentDateTime();
  _prepend(item);
  return state().front().id;
}

void StencilPhotoAiGalleryNotifier::setVideoThumb(QString id, const QByteArray& thumb) {
  if (thumb.isEmpty()) return;
  _update(id, {.thumbBytes = thumb});
}

void StencilPhotoAiGalleryNotifier::applyProcessedBytes(QString id, const QByteArray& bytes) {
  StencilPhotoAiItem::Changes changes{.localProcessing = false};
  if (!bytes.isEmpty()) changes.originalBytes = bytes;
  _persist(_update(id, changes));
}

void StencilPhotoAiGalleryNotifier::clearLocalProcessing(QString id) {
  _persist(_update(id, {.localProcessing = false}));
}

void StencilPhotoAiGalleryNotifier::removeItem(QString id) {
  std::vector<StencilPhotoAiItem> next;
  for (const StencilPhotoAiItem& item : state()) {
    if (item.id != id) {
      next.push_back(item);
      continue;
    }
    if (item.videoPath && !item.videoPath->isEmpty()) {
      startUnawaited(u"ZR Design: ",
                     QtConcurrent::run([path = *item.videoPath] { return QFile::remove(path); }));
    }
  }
  setState(std::move(next));
  if (removed_ && *removed_) {
    const RemovedHook hook = removed_;
    (*hook)(id);
  }
}

void StencilPhotoAiGalleryNotifier::restorePersisted(const std::vector<StencilPhotoAiItem>& items) {
  std::vector<StencilPhotoAiItem> next = state();
  std::set<QString> held;
  for (const StencilPhotoAiItem& item : next) held.insert(item.id);
  bool added = false;
  for (const StencilPhotoAiItem& item : items) {
    if (!held.insert(item.id).second) continue;
    next.push_back(item);
    added = true;
  }
  if (added) setState(std::move(next));
}

QCoro::Task<bool> StencilPhotoAiGalleryNotifier::_attachFinalPhotoToLinkedBooking() {
  const std::optional<QString> client = linkedClientId ? linkedClientId() : std::nullopt;
  if (!client || client->trimmed().isEmpty()) co_return false;
  // The back end offers no route to attach a final photo to a client: nothing is attached.
  co_return false;
}

void StencilPhotoAiGalleryNotifier::installPersistenceHooks(PersistHook persist, RemovedHook removed) {
  persist_ = std::move(persist);
  removed_ = std::move(removed);
}

void StencilPhotoAiGalleryNotifier::uninstallPersistenceHooks(const PersistHook& persist,
                                                              const RemovedHook& removed) {
  if (persist_ == persist) persist_.reset();
  if (removed_ == removed) removed_.reset();
}

const Provider<StencilPhotoAiServices> stencilPhotoAiServicesProvider([](ProviderRef& ref) {
  static QtTimerService timers;
  return StencilPhotoAiServices{ref.watch(canvasApiProvider), &timers};
});

const NotifierProvider<StencilPhotoAiGalleryNotifier> stencilPhotoAiGalleryProvider([](ProviderRef& ref) {
  auto gallery = std::make_shared<StencilPhotoAiGalleryNotifier>(ref.watch(stencilPhotoAiServicesProvider));
  gallery->linkedClientId = [container = &ref.container()]() -> std::optional<QString> {
    try {
      return container->read(linkedDesignClientIdProvider);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  return gallery;
});

}  // namespace orv::ui
