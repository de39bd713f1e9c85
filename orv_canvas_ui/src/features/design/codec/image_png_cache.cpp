#include "orv_canvas_ui/src/features/design/codec/image_png_cache.h"

#include <mutex>
#include <unordered_map>

namespace orv::ui {

namespace {

std::unordered_map<qint64, ImagePngCache>& caches() {
  static std::unordered_map<qint64, ImagePngCache> table;
  return table;
}

// A project decodes on a worker while the editor may save another: the table is shared.
// An entry's own fields belong to the one thread that works on its pixels.
std::mutex& cachesMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

ImagePngCache& ImagePngCache::of(const ImageElementPtr& owner, const QImage& image) {
  const std::lock_guard lock(cachesMutex());
  auto& table = caches();
  if (table.size() > 256 && table.size() % 256 == 0) {
    for (auto it = table.begin(); it != table.end();)
      it = it->second.owner.expired() ? table.erase(it) : std::next(it);
  }
  ImagePngCache& entry = table[image.cacheKey()];
  if (owner && entry.owner.expired()) entry.owner = owner;
  return entry;
}

const ImagePngCache* ImagePngCache::find(const QImage& image) {
  const std::lock_guard lock(cachesMutex());
  const auto it = caches().find(image.cacheKey());
  return it == caches().end() ? nullptr : &it->second;
}

}  // namespace orv::ui
