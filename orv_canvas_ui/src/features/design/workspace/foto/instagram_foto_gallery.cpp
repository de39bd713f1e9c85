#include "orv_canvas_ui/src/features/design/workspace/foto/instagram_foto_gallery.h"

#include <algorithm>

#include "orv_canvas_ui/src/host/canvas_host_providers.h"

namespace orv::ui {

// Made again with the back end the studio talks to, so a new sign-in starts empty.
const NotifierProvider<InstagramFotoGalleryNotifier> instagramFotoGalleryProvider([](ProviderRef& ref) {
  ref.watch(canvasApiProvider);
  return std::make_shared<InstagramFotoGalleryNotifier>();
});

qint64 InstagramFotoGalleryNotifier::now() const {
  return micros_ ? micros_() : QDateTime::currentMSecsSinceEpoch() * 1000;
}

void InstagramFotoGalleryNotifier::addShot(const QByteArray& bytes) {
  std::vector<InstagramFotoItem> items = state();
  items.insert(items.begin(), InstagramFotoItem{.id = QStringLiteral("ig_") + QString::number(now()),
                                                .bytes = bytes,
                                                .takenAt = QDateTime::currentDateTime(),
                                                .share = false,
                                                .bookingFinal = false});
  setState(std::move(items));
}

void InstagramFotoGalleryNotifier::addShots(const std::vector<QByteArray>& photos) {
  if (photos.empty()) return;
  const QString batch = QStringLiteral("ig_") + QString::number(now()) + QLatin1Char('_');
  const QDateTime taken = QDateTime::currentDateTime();
  std::vector<InstagramFotoItem> items;
  items.reserve(photos.size() + state().size());
  for (std::size_t i = photos.size(); i-- > 0;)
    items.push_back({.id = batch + QString::number(i),
                     .bytes = photos[i],
                     .takenAt = taken,
                     .share = false,
                     .bookingFinal = false});
  items.insert(items.end(), state().begin(), state().end());
  setState(std::move(items));
}

void InstagramFotoGalleryNotifier::remove(const QString& id) {
  std::vector<InstagramFotoItem> items = state();
  std::erase_if(items, [&id](const InstagramFotoItem& item) { return item.id == id; });
  setState(std::move(items));
}

void InstagramFotoGalleryNotifier::toggleShare(const QString& id) {
  std::vector<InstagramFotoItem> items = state();
  for (InstagramFotoItem& item : items)
    if (item.id == id) item.share = !item.share;
  setState(std::move(items));
}

void InstagramFotoGalleryNotifier::toggleBookingFinal(const QString& id) {
  std::vector<InstagramFotoItem> items = state();
  for (InstagramFotoItem& item : items)
    if (item.id == id) item.bookingFinal = !item.bookingFinal;
  setState(std::move(items));
}

}  // namespace orv::ui
