#pragma once

// Layer frames: a rectangle dragged over the open scene becomes a floating sheet there,
// taking in the loose strokes and images under it (from the free canvas, and from the
// editor sheet outside its page). A frame over another sheet is refused.

#include <QRectF>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

inline constexpr double kLayerFrameMinSide = 48;
// How far outside a frame a stroke may lie and still be taken in.
inline constexpr double kLayerFrameStrokeMargin = 6;

class DesignScreenLayerFrames {
 public:
  // A string key for a notice pill and whether it reports success.
  using Notice = std::function<void(const QString& key, bool ok)>;

  explicit DesignScreenLayerFrames(DesignScreenState& state, Notice notice = {})
      : s_(state), notice_(std::move(notice)) {}

  // The frame spanned by the drag's two points: made, refused over a sheet, or dropped
  // below 48 on a side. Answers the new sheet's index when one was made.
  std::optional<int> _finishLayerFrameDrawAt(QPointF start, QPointF current);
  // Touching edges do not overlap; before the first layout nothing does.
  bool _layerFrameRectOverlapsExistingSheet(const QRectF& rect) const;
  int _createLayerFrameAtCraftRect(const QRectF& rect);
  void _absorbLooseContentIntoFrame(const QRectF& rect, int sheetIndex);
  // Moves the strokes and images of one sheet under the frame to the target layer; with a
  // page rectangle, what touches the page stays.
  void _absorbFromSheet(const QRectF& rect, int source, QPointF sourceOrigin, const DesignLayerPtr& target,
                        std::optional<QRectF> keepInsidePageRect = std::nullopt);

 private:
  DesignScreenState& s_;
  Notice notice_;
};

}  // namespace orv::ui
