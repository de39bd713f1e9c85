#include "orv_canvas_ui/src/features/design/codec/image_png_cache.h"

#include <unordered_map>

namespace orv::ui {

namespace {

std::unordered_map<qint64, ImagePngCache>& caches() {
  static std::unordered_map<qint64, ImagePngCache> table;
  return table;
}

}  // namespace

ImagePngCache& ImagePngCache::of(const ImageElementPtr& owner, const QImage& image) {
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
  const auto it = caches().find(image.cacheKey());
  return it == caches().end() ? nullptr : &it->second;
}

}  // namespace orv::ui
