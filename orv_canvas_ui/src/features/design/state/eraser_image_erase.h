#pragma once

// What one eraser gesture does to the pixels of a layer's images: RGBA pads erased as the
// stroke grows, turned back into images on flush, and the images from before the gesture
// kept for the history step or for putting back when the gesture is dropped.

#include <functional>
#include <set>
#include <vector>

#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"

namespace orv::ui {

class EraserImageErase {
 public:
  // Runs after a flush or a direct erase changed an image (the layer repaints).
  using Changed = std::function<void()>;

  // Erases the part of the stroke not erased yet; with finalize also flushes and drops the
  // pads. Without any pad (every image locked, evicted or too large) the stroke is erased
  // straight on the images. True when an image changed now.
  bool touch(const std::vector<ImageElementPtr>& images, const DrawStroke& stroke,
             const EraserStampMask* mask, double spacing, bool finalize, const Changed& changed = {});
  // Turns the dirty pads into images. A flush asked while one runs is carried out right
  // after it; the answer then covers both.
  bool flush(const std::vector<ImageElementPtr>& images, const Changed& changed = {});
  // Puts every image from before the gesture back; true when an element changed.
  bool revert(const std::vector<ImageElementPtr>& images);
  // The images from before the gesture, for its history; emptied.
  RetiredBitmaps takePreErase();
  // Copies each image that has no pad yet into one (none for a locked, empty or too large image).
  void loadPads(const std::vector<ImageElementPtr>& images);
  // Forgets the pads, the dirty set and how far the stroke was erased; the images from before
  // the gesture stay for its history.
  void reset();

  const std::set<QString>& dirty() const { return dirty_; }
  bool hasPads() const { return !pads_.empty(); }
  int lastProcessed() const { return lastProcessed_; }

 private:
  bool finishWithPads(const std::vector<ImageElementPtr>& images, const DrawStroke& stroke,
                      const Changed& changed);
  void dropPads();

  EraserScratchPads pads_{};
  std::set<QString> dirty_{};
  RetiredBitmaps preErase_{};
  int lastProcessed_ = -1;
  bool flushRunning_ = false;
  bool flushAgain_ = false;
};

}  // namespace orv::ui
