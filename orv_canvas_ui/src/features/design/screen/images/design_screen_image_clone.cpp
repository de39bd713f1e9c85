// The clone stamp of the select tool: a stroke stamps source pixels into a working copy of
// one image, which the image takes at release as one history step.

#include <algorithm>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/screen_image_pose.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"

namespace orv::ui {
namespace {

constexpr double kNoPixelsRadius = 12.0;
constexpr double kMinRadius = 2.0;
constexpr double kMaxRadius = 220.0;

}  // namespace

double DesignScreenImageRasterEdit::_cloneRadiusBmp(const ImageElement& image) const {
  if (!image.image || image.image->isNull()) return kNoPixelsRadius;
  const double sceneWidth = std::max(image.size.width(), 1.0);
  return std::clamp(s_._cloneRadiusScene * (image.image->width() / sceneWidth), kMinRadius, kMaxRadius);
}

void DesignScreenImageRasterEdit::_cloneBeginStrokeAsync(const ImageElementPtr& image, int anchorX,
                                                         int anchorY) {
  if (!image || !image->image) return;
  std::optional<RgbaBytes> rgba = uiImageToRgbaBytes(*image->image);
  if (!rgba) {
    s_._cloneStrokeStarted = false;
    s_._cloneStrokeReady = false;
    s_._cloneWorkingRgba.clear();
    return;
  }
  s_._cloneWorkingRgba = std::move(*rgba);
  s_._cloneWorkingWidth = image->image->width();
  s_._cloneWorkingHeight = image->image->height();
  s_._cloneAnchorX = anchorX;
  s_._cloneAnchorY = anchorY;
  s_._cloneStrokeReady = true;
  // The stroke starts at the first point that came and goes through the others.
  const std::vector<QPointF> queued = std::exchange(s_._clonePendingPoints, {});
  if (queued.empty()) return;
  s_._cloneLastScene = queued.front();
  for (size_t i = 1; i < queued.size(); ++i) _cloneStampTo(*image, queued[i]);
}

void DesignScreenImageRasterEdit::_cloneStampTo(const ImageElement& image, QPointF scene) {
  if (!s_._cloneStrokeReady || s_._cloneWorkingRgba.empty() || !s_._cloneLastScene) return;
  cloneStampLineOnImageRgba(image, s_._cloneWorkingRgba, s_._cloneWorkingWidth, s_._cloneWorkingHeight,
                            *s_._cloneLastScene, scene, _cloneRadiusBmp(image),
                            QPoint(s_._cloneAnchorX, s_._cloneAnchorY),
                            QPoint(s_._cloneSourceX, s_._cloneSourceY));
  s_._cloneLastScene = scene;
}

void DesignScreenImageRasterEdit::_finalizeCloneStroke(const ImageElementPtr& image) {
  const std::optional<QImage> after =
      s_._cloneStrokeReady && image && image->image
          ? imageFromRgba8888(s_._cloneWorkingRgba, s_._cloneWorkingWidth, s_._cloneWorkingHeight)
          : std::nullopt;
  _abortCloneStroke();
  if (!after) return;
  const QImage before = *image->image;
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s_)._findImageOwner(image->id);
  const QString layerId = owner ? owner->layer->id : QString();
  image->image = *after;
  _refreshLayerAfterImagePixelEdit(layerId);
  DesignScreenState* state = &s_;
  const auto put = [state, image, layerId](const QImage& pixels) {
    image->image = pixels;
    DesignScreenImageRasterEdit(*state)._refreshLayerAfterImagePixelEdit(layerId);
  };
  const ImageRasterPose pose = poseOf(*image);
  DesignScreenImageCommit(s_)._commitImageRasterHistory(
      *after, pose, before, pose, image->id, [put, after] { put(*after); }, [put, before] { put(before); });
}

void DesignScreenImageRasterEdit::_abortCloneStroke() {
  s_._cloneStrokeStarted = false;
  s_._cloneStrokeReady = false;
  s_._cloneWorkingRgba.clear();
  s_._cloneWorkingWidth = 0;
  s_._cloneWorkingHeight = 0;
  s_._clonePendingPoints.clear();
  s_._cloneLastScene.reset();
}

}  // namespace orv::ui
