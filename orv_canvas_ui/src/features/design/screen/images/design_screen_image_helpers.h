#pragma once

// Lookups of image elements across the sheets of the open document.

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

// The layer that holds an image, with the index of its sheet.
struct ImageOwner {
  DesignLayerPtr layer{};
  int sheet = 0;
};

// An image under a point: the image, the index of its layer in its sheet (0 when the layer
// is not found) and the sheet's index.
struct ImageHit {
  ImageElementPtr image{};
  int layerIndex = 0;
  int sheet = 0;
};

class DesignScreenImageHelpers {
 public:
  explicit DesignScreenImageHelpers(DesignScreenState& state) : s_(state) {}

  // The first layer, sheets and layers in order, whose images hold an element with that id.
  std::optional<ImageOwner> _findImageOwner(const QString& imageId) const;
  // The first image with that id in the sheets' layers; the mannequin layers are not searched.
  ImageElementPtr _findImageById(const QString& imageId) const;
  ImageElementPtr _selectedImage() const;
  // The topmost sheet whose touchable rectangle holds the scene point; the free canvas is
  // never one.
  std::optional<int> _sheetIdxUnderCraft(QPointF scenePoint) const;
  // The image under the scene point on any touchable sheet, also where it sticks out of its
  // sheet: the active sheet first, then the others from the last to the first.
  std::optional<ImageHit> _hitTestAnySheetImageAtCraft(QPointF scenePoint) const;
  // The layer holds the selected image.
  bool _layerContainsSelected(const DesignLayer& layer) const;
  // Forget a press that has not become a drag yet.
  void _clearSelectBodyPending();
  void _clearPendingLayerBody();
  void _clearRasterTapTracking();
  // Empties the finger contour, forgets its pointers and pending tap and stops its blinking.
  void _clearContour();
  void _clearMarquee();
  std::optional<QRectF> _marqueeRectNormalized() const;
  // Ends a marquee drag at the release: a tap under 4 x 4 clears, any other rectangle
  // becomes a zone piece and the rectangle selection.
  void _finishMarqueeSelection(QPointF scenePos);
  // Chooses several layers of the edited list at once for object selection: no image stays
  // selected, the top-most chosen layer becomes active and the selection bounds hold them all.
  void _selectLayersMulti(const QSet<QString>& ids);
  // Selects an image, or none, in a rebuild; a pending contour piece is merged first when
  // another image is chosen.
  void _selectImageState(const std::optional<QString>& id);
  // The select tool on objects with every selection dropped; with a closed finger contour,
  // the contour's content is cut out into a movable image instead.
  void _enterObjectSelectMode();

 private:
  // Uniform scaling, no warp, no layer box, angle or layer handle.
  void leaveLayerTransform();

  DesignScreenState& s_;
};

}  // namespace orv::ui
