#include "orv_canvas_ui/src/features/design/state/eraser_image_erase.h"

#include <algorithm>

namespace orv::ui {

void EraserImageErase::loadPads(const std::vector<ImageElementPtr>& images) {
  for (const ImageElementPtr& element : images) {
    if (!element || pads_.contains(element->id)) continue;
    if (auto pad = loadEraserImageScratchPad(*element)) pads_.emplace(element->id, std::move(*pad));
  }
}

void EraserImageErase::dropPads() {
  pads_.clear();
  dirty_.clear();
}

bool EraserImageErase::touch(const std::vector<ImageElementPtr>& images, const DrawStroke& stroke,
                             const EraserStampMask* mask, double spacing, bool finalize,
                             const Changed& changed) {
  const int n = static_cast<int>(stroke.points.size());
  if (n == 0) return false;
  if (pads_.empty()) loadPads(images);
  const int from = n == 1 ? 0 : std::max(lastProcessed_ + 1, 1);
  if (n > 1 && from >= n) {
    if (!finalize) return false;
    const bool flushed = flush(images, changed);
    dropPads();
    return flushed;
  }
  lastProcessed_ = n == 1 ? 0 : n - 1;
  if (pads_.empty()) {
    const bool erased = eraseStrokeOnImagesCanvas(images, stroke, from, preErase_);
    if (erased && changed) changed();
    return erased;
  }
  const std::set<QString> touched =
      eraseStrokeOnEraserScratchPads(images, pads_, stroke, from, mask, spacing);
  dirty_.insert(touched.begin(), touched.end());
  return finalize ? finishWithPads(images, stroke, changed) : false;
}

// A final flush that changes nothing although pads were dirty erases the whole stroke
// straight on those images, so the gesture is never lost.
bool EraserImageErase::finishWithPads(const std::vector<ImageElementPtr>& images, const DrawStroke& stroke,
                                      const Changed& changed) {
  const std::set<QString> wasDirty = dirty_;
  bool done = flush(images, changed);
  if (!done && !wasDirty.empty()) {
    std::vector<ImageElementPtr> dirtyImages;
    for (const ImageElementPtr& e : images)
      if (e && wasDirty.contains(e->id)) dirtyImages.push_back(e);
    done = eraseStrokeOnImagesCanvas(dirtyImages, stroke, stroke.points.size() == 1 ? 0 : 1, preErase_);
    if (done && changed) changed();
  }
  dropPads();
  return done;
}

bool EraserImageErase::flush(const std::vector<ImageElementPtr>& images, const Changed& changed) {
  if (dirty_.empty()) return false;
  if (flushRunning_) {
    flushAgain_ = true;
    return false;
  }
  flushRunning_ = true;
  bool replaced = false;
  try {
    const std::set<QString> ids = std::exchange(dirty_, {});
    replaced = flushEraserScratchPadsToImages(images, pads_, ids, preErase_);
    if (replaced && changed) changed();
  } catch (...) {
    flushRunning_ = false;
    flushAgain_ = false;
    throw;
  }
  flushRunning_ = false;
  if (std::exchange(flushAgain_, false)) replaced = flush(images, changed) || replaced;
  return replaced;
}

bool EraserImageErase::revert(const std::vector<ImageElementPtr>& images) {
  reset();
  bool restored = false;
  for (const auto& [id, before] : takePreErase()) {
    for (const ImageElementPtr& element : images) {
      if (!element || element->id != id) continue;
      element->image = before;
      restored = true;
    }
  }
  return restored;
}

void EraserImageErase::reset() {
  dropPads();
  lastProcessed_ = -1;
}

RetiredBitmaps EraserImageErase::takePreErase() {
  return std::exchange(preErase_, {});
}

}  // namespace orv::ui
