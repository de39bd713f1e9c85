#pragma once

// What the editor does after the pixels of an image changed in place, the clone stamp
// that paints an image with pixels copied from a tapped source, and the image magic wand
// with the mask it leaves.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/tool/tool_state.h"
#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

class DesignScreenImageRasterEdit {
 public:
  explicit DesignScreenImageRasterEdit(DesignScreenState& state) : s_(state) {}

  // Erases the active layer inside the closed contour as one undo step, without touching
  // the clipboard; the contour goes. Nothing when the pixels it needs cannot be had.
  QCoro::Task<void> _deleteContourRegionNoClipboard();

  // The layer's thumbnail is made again and the canvas repaints; images are never baked
  // into the layer's raster, so its bitmap stays.
  void _refreshLayerAfterImagePixelEdit(const QString& layerId);
  // The layer as the engine holds it, at the engine's resolution over `size` logical
  // units; none outside the GPU document mode, under a GPU window (the engine then holds
  // only the window) or when the read-back fails.
  std::optional<QImage> _curvaLivelloDallaGpu(const DesignLayer& layer, QSizeF size) const;

  // Switches the select tool's raster edit mode: entering curves opens photo-pro on the
  // selection's image (its layer made active) or on the active layer, leaving it closes
  // photo-pro and drops the preview.
  void _onSelectionRasterMode(SelectionRasterMode mode);
  // Arms the preview 300 ms after the last change, in curves mode on a layer only.
  void _scheduleCurvePreviewRebuild();
  QCoro::Task<void> _rebuildCurvePreviewAsync();
  // The layer at that index of the active sheet drawn alone on a transparent ground at
  // that size, or none; the engine's pixels first, else the CPU painter (counted).
  QCoro::Task<std::optional<QImage>> _rasterizeSingleLayerForCurvePreview(int index, QSizeF size,
                                                                          double pixelsPerCm);
  // The active layer becomes one canvas-size image with photo-pro's adjustments baked in,
  // as one undo step; identity adjustments change nothing.
  QCoro::Task<void> _applyCurvesAdjustment();
  // The active layer's name; none when the active index is outside the list.
  std::optional<QString> _photoEditTargetLabel() const;

  // The clone radius in the image's bitmap pixels, 2..220; 12 without pixels.
  double _cloneRadiusBmp(const ImageElement& image) const;
  // Takes a working copy of the image's pixels; the stroke is ready once it holds them,
  // anchored at the bitmap pixel the stroke began at. Points queued meanwhile are stamped.
  void _cloneBeginStrokeAsync(const ImageElementPtr& image, int anchorX, int anchorY);
  // Stamps from the last point to the scene point into the working copy.
  void _cloneStampTo(const ImageElement& image, QPointF scene);
  // The image takes the working copy's pixels as one history step; the stroke ends.
  void _finalizeCloneStroke(const ImageElementPtr& image);
  // The stroke ends with the image as it was.
  void _abortCloneStroke();

  // The region of similar colour around the point becomes the closed contour and a piece
  // of the chosen zone, and its mask is kept for the mask mode; pixels stay as they are.
  // A tap while a wand runs is ignored.
  QCoro::Task<void> _runMagicWand(ImageElementPtr image, QPointF scene);
  // Pixels outside the image's wand region become transparent, as one history step.
  QCoro::Task<void> _tryApplyMaskToImage(ImageElementPtr image);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
