#include "orv_canvas_ui/src/features/design/screen/session/design_screen_capture_gallery.h"

#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

namespace {

// The hooks an editor installed, kept so that it removes exactly these.
struct CaptureGalleryHooks {
  std::weak_ptr<StencilPhotoAiGalleryNotifier> gallery;
  StencilPhotoAiGalleryNotifier::PersistHook persist;
  StencilPhotoAiGalleryNotifier::RemovedHook removed;
};

std::shared_ptr<StencilPhotoAiGalleryNotifier> galleryOf(DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return nullptr;
  try {
    return container->notifier(stencilPhotoAiGalleryProvider);
  } catch (const std::exception&) {
    // A container without a host configuration (an editor on its own) has no gallery.
    return nullptr;
  }
}

}  // namespace

CaptureToPersist captureOf(const StencilPhotoAiItem& item) {
  CaptureToPersist capture;
  capture.record.id = item.id;
  capture.record.kind = stencilPhotoAiKindName(item.kind);
  capture.record.createdAt =
      item.createdAt.isValid() ? std::optional(item.createdAt.toMSecsSinceEpoch()) : std::nullopt;
  capture.record.designName = item.designName;
  capture.record.bokeh = item.bokeh;
  if (item.kind == StencilPhotoAiKind::scanShot && !item.shots.empty()) {
    capture.shots = item.shots;
  } else {
    capture.shots = {item.originalBytes};
  }
  return capture;
}

std::vector<StencilPhotoAiItem> captureGalleryItems(const std::vector<CaptureRecord>& records,
                                                    const BlobReader& readBlob, const QDateTime& now) {
  std::vector<StencilPhotoAiItem> items;
  for (const CaptureRecord& record : records) {
    const QByteArray photo = readBlob(record.file).value_or(QByteArray());
    if (photo.isEmpty()) continue;
    StencilPhotoAiItem item;
    item.id = record.id;
    item.kind = stencilPhotoAiKindFromName(record.kind);
    item.originalBytes = photo;
    item.createdAt = record.createdAt ? QDateTime::fromMSecsSinceEpoch(*record.createdAt) : now;
    item.designName = record.designName;
    item.bokeh = record.bokeh;
    for (const QString& shot : record.shots) {
      const QByteArray bytes = shot == record.file ? photo : readBlob(shot).value_or(QByteArray());
      if (!bytes.isEmpty()) item.shots.push_back(bytes);
    }
    items.push_back(std::move(item));
  }
  return items;
}

void DesignScreenCaptureGallery::_installCaptureGalleryHook() {
  _uninstallCaptureGalleryHook();
  const std::shared_ptr<StencilPhotoAiGalleryNotifier> gallery = galleryOf(s_);
  if (!gallery || !s_._mounted()) return;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto hooks = editorSideRecord<CaptureGalleryHooks>(s_);
  hooks->gallery = gallery;
  hooks->persist = std::make_shared<std::function<void(const StencilPhotoAiItem&)>>(
      [state, alive](const StencilPhotoAiItem& item) {
        if (alive.isAlive()) DesignScreenCaptureGallery(*state)._onGalleryItemPersist(item);
      });
  hooks->removed = std::make_shared<std::function<void(const QString&)>>([state, alive](const QString& id) {
    if (alive.isAlive()) DesignScreenSessionPersistence(*state)._onGalleryItemRemoved(id);
  });
  gallery->installPersistenceHooks(hooks->persist, hooks->removed);
}

void DesignScreenCaptureGallery::_uninstallCaptureGalleryHook() {
  const auto hooks = editorSideRecord<CaptureGalleryHooks>(s_);
  if (const auto gallery = hooks->gallery.lock())
    gallery->uninstallPersistenceHooks(hooks->persist, hooks->removed);
  *hooks = CaptureGalleryHooks{};
}

void DesignScreenCaptureGallery::_onGalleryItemPersist(const StencilPhotoAiItem& item) {
  if (s_._disposing || item.kind == StencilPhotoAiKind::videoClip) return;
  startUnawaited(u"ZR Design: ", DesignScreenSessionPersistence(s_)._writeCaptureBlobs(captureOf(item)));
}

void DesignScreenCaptureGallery::_restoreCaptureGallery(const std::vector<CaptureRecord>& registered,
                                                        const std::optional<BlobReader>& readBlob) {
  if (registered.empty() || !readBlob || !s_._mounted()) return;
  std::vector<StencilPhotoAiItem> items =
      captureGalleryItems(registered, *readBlob, QDateTime::currentDateTime());
  if (items.empty()) return;
  if (const std::shared_ptr<StencilPhotoAiGalleryNotifier> gallery = galleryOf(s_))
    gallery->restorePersisted(items);
}

}  // namespace orv::ui
