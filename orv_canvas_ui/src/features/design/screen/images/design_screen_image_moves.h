#pragma once

// Images dragged across the borders of sheets: at the end of a drag the image goes to the
// sheet it now lies on (a floating or zone sheet under its centre, the free canvas when it
// was dragged out, the stencil sheet when enough of it lies over the stencil zone). Its
// scene place stays; its sheet, sheet-local position and id change.

#include <QRectF>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

inline constexpr double kImageLeavesSheetOutside = 0.6;
inline constexpr double kImageJoinsEditorOutside = 0.4;
inline constexpr double kImageJoinsStencilShare = 0.35;
inline constexpr double kStencilNearMargin = 48;

// The axis-aligned box of the image turned about its centre, in its sheet's coordinates;
// its plain rectangle when a side is not positive.
QRectF imageSceneBounds(const ImageElement& image);

class DesignScreenImageMoves {
 public:
  explicit DesignScreenImageMoves(DesignScreenState& state) : s_(state) {}

  // The first sheet in list order and the first layer in it holding the image.
  std::optional<std::pair<int, DesignLayerPtr>> _findImageOwner(const QString& imageId) const;
  ImageElementPtr _selectedImage() const;
  QRectF _imageCraftBounds(const ImageElement& image) const;

  bool _tryAdoptSelectedImageAcrossSheetsOnDrop();
  void _adoptSelectedImageIntoSheet(const ImageElementPtr& image, int from, int to);
  void _releaseImageToFreeWorkspace(const ImageElementPtr& image, int from);

  QRectF _stencilZoneCraftRect() const;
  std::optional<QRectF> _draggedImageStencilLocalBounds(const ImageElement& image) const;
  bool _stencilSheetGestureRelevant() const;
  void _onStencilSheetImageGestureTick(bool finalCommit = false);
  bool _tryAdoptImageIntoStencilSheetOnDrop();

 private:
  // Takes the image out of every layer holding it; with `dropEmpty`, layers it leaves
  // empty go from sheets that keep another layer (never from the free canvas). Answers
  // the layers it left.
  std::vector<QString> takeOut(const QString& imageId, bool dropEmpty);
  void finish(const std::vector<QString>& layerIds);
  DesignScreenState& s_;
};

}  // namespace orv::ui
