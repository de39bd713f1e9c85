#pragma once

// A finger contour cut out of the active layer as a piece that moves like any image, and
// merged back into the image it was cut from once the user turns to something else. The
// cut takes the layer's pixels inside the contour and its vector content mostly inside it.

#include <QPainterPath>
#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/async.h"

namespace orv::ui {

// Whether a run of points counts as inside: at least one inside, and all of them or more
// than half (exactly half stays).
bool contourTakesPoints(int inside, int total);

class DesignScreenContourCut {
 public:
  explicit DesignScreenContourCut(DesignScreenState& state) : s_(state) {}

  // The closed contour's content becomes a new selected image of the active layer, one
  // undo step; the contour goes. Nothing for a contour under 3 points or under 2 units.
  QCoro::Task<void> _extractContourToMovableImage();
  // Starts the merge of a pending piece, without waiting for it.
  void _releaseContourExtractedPiece();
  // The pending piece and its base become one unturned image in the base's place, one
  // undo step; without a base the piece stays an image of its own.
  QCoro::Task<void> _mergeContourExtractedPieceIntoBase();

  // The contour path is in scene coordinates of the active sheet. Records no history of
  // its own: the cut's entry covers it.
  void _removeVectorContentInsideContour(const QPainterPath& path);

 private:
  // The last loaded image of the active layer, other than `except`, whose unturned
  // rectangle overlaps `area`.
  ImageElementPtr lastOverlapping(const QRectF& area, const QString& except = {}) const;
  // One undo step from `before` to the layers as they are now: the selection goes from
  // `selectedBefore` to `selectedAfter`, and `piece` is pending again on redo (a cut).
  struct PieceStep {
    std::vector<DesignLayerPtr> before;
    int activeIndex = 0;
    std::optional<QString> selectedBefore;
    std::optional<QString> selectedAfter;
    std::optional<QString> piece;
    std::optional<QString> pieceBase;
  };
  void commitPieceStep(PieceStep step);

  DesignScreenState& s_;
};

}  // namespace orv::ui
