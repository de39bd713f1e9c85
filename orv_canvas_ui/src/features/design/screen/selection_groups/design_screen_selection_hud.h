#pragma once

// The selection's own actions over the canvas: closing the finger contour, and the contour
// as a region of the active layer, its path and the cut that takes the region's pixels and
// vector content out of the layer.

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/async.h"

namespace orv::ui {

class DesignScreenSelectionHud {
 public:
  explicit DesignScreenSelectionHud(DesignScreenState& state) : s_(state) {}

  // Closes the finger contour when it ends (at the end point, else its last point) within
  // the start zone: the outline joins the zone and blinks. Far from the start it stays open.
  void _closeContourAtStart(std::optional<QPointF> end = std::nullopt);
  // The editor's copy, cut and paste: the rectangle selection first, then a chosen layer
  // (copied as a duplicate layer), then the selected image. A paste with both clipboards
  // empty says so and records nothing.
  void _copySelectedToClipboard();
  void _cutSelectedToClipboard();
  void _pasteFromClipboard();
  // The document's clipboard layer, when it holds one and a layer fits, as a new active
  // layer; no step is recorded.
  void _pasteLayerFromClipboard();
  // The paste chip: the clipboard layer while neither clipboard holds anything, else the
  // editor's paste.
  void _pasteClipboardOrLayer();
  // While a rectangle, contour, image or chosen-layer selection or a shape on trial exists,
  // Back and Escape drop it before they close anything else: an overlay of the back order
  // stands for it, registered as it appears and taken back as it goes.
  void _syncSelectionBackOverlay();
  void _dropSelectionOnBack();
  // The quick bar of cut, copy, paste, duplicate, undo and redo under the fingers; which
  // chips act is decided once, as it opens.
  void _showThreeFingerActionsMenu();

  // The region inside a closed contour becomes the copied image (a new image at the
  // region's bounds), emptying the rectangle clipboard, and the contour goes; a cut also
  // takes the region out of the active layer as one undo step.
  QCoro::Task<void> _copyContourRegionToClipboard(bool cut);

  // The contour in the active sheet's coordinates, closed; none under 3 points.
  std::optional<QPainterPath> _buildClosedContourPathScene() const;
  // The active layer as the sheet shows it, clipped to the path, one pixel a unit from the
  // path's bounds; none before the canvas is laid out, for a region under 2 units either
  // way, or when the pixels it needs cannot be had.
  QCoro::Task<std::optional<QImage>> _rasterizeActiveLayerClippedToContour(QPainterPath path);
  // Clears the pixels of the active layer's images that lie inside the path, as each image
  // is shown (moved, turned, flipped); the elements keep their ids and poses.
  QCoro::Task<void> _eraseActiveLayerPixelsInsideContour(QPainterPath path);
  // The pixels, then the vector content inside the path leave the active layer, and the
  // display is refreshed. Records no history: the caller's step covers it.
  QCoro::Task<void> _finalizeContourCutOnLayer(QPainterPath path);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
