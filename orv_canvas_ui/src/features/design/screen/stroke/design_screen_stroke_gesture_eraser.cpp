// The eraser's work on image pixels, as members of the stroke gesture group.

#include <algorithm>
#include <set>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/screen_image_pose.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

std::vector<ImageElementPtr> activeImages(DesignScreenState& s) {
  const DesignLayerPtr layer = CanvasStateAccessors(s)._activeLayer();
  return layer ? layer->images : std::vector<ImageElementPtr>{};
}

QString activeLayerId(DesignScreenState& s) {
  const DesignLayerPtr layer = CanvasStateAccessors(s)._activeLayer();
  return layer ? layer->id : QString();
}

EraserImageErase::Changed refresher(DesignScreenState& s, const QString& layerId) {
  DesignScreenState* state = &s;
  const AliveToken alive = s._aliveToken();
  return [state, alive, layerId] {
    if (alive.isAlive() && state->_mounted())
      DesignScreenImageRasterEdit(*state)._refreshLayerAfterImagePixelEdit(layerId);
  };
}

void cancelLiveFlush(DesignScreenState& s) {
  if (s._eraserLiveFlush) s._eraserLiveFlush->cancel();
}

// Puts each image from before the gesture back into every element of its owner layer with
// that id; answers the layers that changed.
std::vector<QString> restorePreErase(DesignScreenState& s, const RetiredBitmaps& before) {
  std::vector<QString> layers;
  for (const auto& [id, image] : before) {
    const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s)._findImageOwner(id);
    if (!owner) continue;
    bool changed = false;
    for (const ImageElementPtr& e : owner->layer->images) {
      if (!e || e->id != id) continue;
      if (e->image && e->image->cacheKey() == image.cacheKey()) continue;
      e->image = image;
      changed = true;
    }
    if (changed) layers.push_back(owner->layer->id);
  }
  return layers;
}

}  // namespace

void DesignScreenStrokeGesture::_touchEraserImagePads(const DrawStroke& stroke, bool finalize) {
  if (stroke.points.empty() || DesignScreenMaschera(s_)._mascheraAttivaInModifica()) return;
  // The index of the last erased point stays, so the touch after loading erases this part.
  if (s_._eraserPadsLoading && !finalize) return;
  const EraserStampMask* mask = _ensureEraserStampMask();
  const QString layerId = activeLayerId(s_);
  const std::set<QString> wasDirty = s_._eraserImageErase.dirty();
  s_._eraserImageErase.touch(activeImages(s_), stroke, mask, _eraserStampSpacing(), finalize,
                             refresher(s_, layerId));
  // Images being erased are drawn by the CPU until the gesture hands them back; those dirty
  // before this touch were handed over when they first became dirty.
  DesignScreenMetalDocSync sync(s_);
  for (const QString& id : s_._eraserImageErase.dirty())
    if (!wasDirty.contains(id)) sync._metalDocDetachImageForLiveEdit(id);
  if (finalize) {
    cancelLiveFlush(s_);
  } else if (!s_._eraserImageErase.dirty().empty()) {
    _scheduleEraserImageLiveFlush();
  }
}

QCoro::Task<void> DesignScreenStrokeGesture::_ensureEraserImageScratchPads() {
  DesignScreenState& s = s_;
  const DesignLayerPtr layer = CanvasStateAccessors(s)._activeLayer();
  if (!layer || s._eraserImageErase.hasPads() || s._eraserPadsLoading) co_return;
  s._eraserPadsLoading = true;
  const AliveToken alive = s._aliveToken();
  try {
    co_await DesignScreenMemoryEvict(s)._memBudgetEnsureLayerPixels(layer);
  } catch (...) {
    if (alive.isAlive()) s._eraserPadsLoading = false;
    throw;
  }
  if (!alive.isAlive()) co_return;
  s._eraserPadsLoading = false;
  s._eraserImageErase.loadPads(layer->images);
}

void DesignScreenStrokeGesture::_scheduleEraserImageLiveFlush() {
  if (!s_._eraserLiveFlush) {
    DesignScreenState* state = &s_;
    const AliveToken alive = s_._aliveToken();
    s_._eraserLiveFlush = std::make_unique<EraserLiveFlush>(s_._timers(), [state, alive] {
      if (alive.isAlive()) DesignScreenStrokeGesture(*state)._flushEraserImageDirtyPads();
    });
  }
  s_._eraserLiveFlush->schedule();
}

bool DesignScreenStrokeGesture::_flushEraserImageDirtyPads() {
  return s_._eraserImageErase.flush(activeImages(s_), refresher(s_, activeLayerId(s_)));
}

void DesignScreenStrokeGesture::_finalizeEraserImageErase(const DrawStrokePtr& stroke) {
  if (stroke) _touchEraserImagePads(*stroke, true);
  _resetEraserImageEraseTracking();
}

void DesignScreenStrokeGesture::_resetEraserImageEraseTracking() {
  _commitEraserImageHistory();
  s_._eraserImageErase.reset();
  cancelLiveFlush(s_);
  DesignScreenMetalDocSync(s_)._metalDocReleaseEraserLiveImages();
}

void DesignScreenStrokeGesture::_commitEraserImageHistory() {
  const RetiredBitmaps before = s_._eraserImageErase.takePreErase();
  DesignScreenState* state = &s_;
  for (const auto& [id, pre] : before) {
    const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s_)._findImageOwner(id);
    if (!owner) continue;
    const auto& images = owner->layer->images;
    const auto last = std::find_if(images.rbegin(), images.rend(),
                                   [&](const ImageElementPtr& e) { return e && e->id == id; });
    if (last == images.rend() || !(*last)->image) continue;
    const ImageElementPtr element = *last;
    const QImage current = *element->image;
    if (current.cacheKey() == pre.cacheKey()) continue;
    const QString layerId = owner->layer->id;
    auto redo = [state, element, current, layerId] {
      element->image = current;
      DesignScreenImageRasterEdit(*state)._refreshLayerAfterImagePixelEdit(layerId);
    };
    auto undo = [state, element, pre, layerId] {
      element->image = pre;
      DesignScreenImageRasterEdit(*state)._refreshLayerAfterImagePixelEdit(layerId);
    };
    const ImageRasterPose pose = poseOf(*element);
    DesignScreenImageCommit(s_)._commitImageRasterHistory(current, pose, pre, pose, id, std::move(redo),
                                                          std::move(undo));
  }
}

void DesignScreenStrokeGesture::_revertEraserImageErase() {
  cancelLiveFlush(s_);
  s_._eraserImageErase.reset();
  DesignScreenMetalDocSync(s_)._metalDocReleaseEraserLiveImages();
  for (const QString& layerId : restorePreErase(s_, s_._eraserImageErase.takePreErase())) {
    if (s_._mounted()) DesignScreenImageRasterEdit(s_)._refreshLayerAfterImagePixelEdit(layerId);
  }
}

void DesignScreenStrokeGesture::_annullaGommaViva() {
  _revertEraserImageErase();
  const QString layerId = activeLayerId(s_);
  if (!layerId.isEmpty()) DesignScreenRaster(s_)._invalidateLayerCache(layerId, true);
}

const EraserStampMask* DesignScreenStrokeGesture::_ensureEraserStampMask() {
  const QString brushId = CanvasStateAccessors(s_)._eraserBrushId();
  const auto forget = [this] {
    s_._eraserStampMask.reset();
    s_._eraserStampMaskKey.clear();
    return nullptr;
  };
  if (brushId.isEmpty() || brushId == QLatin1String("vector.classic")) return forget();
  if (s_._eraserStampMaskKey == brushId && s_._eraserStampMask) return &*s_._eraserStampMask;
  const StampBrushPtr brush = BrushRegistry::instance().byId(brushId);
  if (!brush || !brush->tipImage || brush->tipImage->isNull()) {
    logLine(u"", QStringLiteral("eraser_stamp_mask_missing_texture brush=") + brushId);
    return forget();
  }
  std::optional<EraserStampMask> mask = loadEraserStampMask(*brush->tipImage);
  if (!mask) {
    logLine(u"", QStringLiteral("eraser_stamp_mask_readback_failed brush=%1 size=%2x%3")
                     .arg(brushId)
                     .arg(brush->tipImage->width())
                     .arg(brush->tipImage->height()));
    return forget();
  }
  s_._eraserStampMask = std::move(mask);
  s_._eraserStampMaskKey = brushId;
  return &*s_._eraserStampMask;
}

double DesignScreenStrokeGesture::_eraserStampSpacing() const {
  const StampBrushPtr brush = BrushRegistry::instance().byId(CanvasStateAccessors(s_)._eraserBrushId());
  if (!brush || !(brush->spacing > 0)) return 0.22;
  return std::clamp(brush->spacing, 0.05, 1.0);
}

}  // namespace orv::ui
