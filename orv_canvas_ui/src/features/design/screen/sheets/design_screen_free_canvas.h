#pragma once

// The free canvas: the one large sheet around the zones, made on demand, and the holes the
// other sheets cut out of it so it shows only between them.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

// Where the free canvas lies in the scene: -9600 to 16000 on both axes, centred on the
// editor zone.
inline constexpr QPointF kFreeCanvasOrigin{-9600, -9600};
inline constexpr QSizeF kFreeCanvasSize{25600, 25600};

// The clip of a free canvas box: the whole box minus its holes. The path is made again
// only when the holes change.
class FreeCanvasHoleClipper {
 public:
  explicit FreeCanvasHoleClipper(std::vector<QRectF> holes = {}) : holes_(std::move(holes)) {}

  const std::vector<QRectF>& holes() const { return holes_; }
  // Takes the new holes; whether the clip must be made again.
  bool shouldReclip(const std::vector<QRectF>& holes) const { return holes != holes_; }
  void setHoles(std::vector<QRectF> holes);
  // From (0, 0) to the size, minus the union of the holes.
  const QPainterPath& clip(QSizeF box);
  // How many times the path was made, for tests of the cache.
  int pathsMade() const { return pathsMade_; }

 private:
  std::vector<QRectF> holes_;
  QSizeF box_;
  QPainterPath path_;
  bool valid_ = false;
  int pathsMade_ = 0;
};

class DesignScreenFreeCanvas {
 public:
  explicit DesignScreenFreeCanvas(DesignScreenState& state) : s_(state) {}

  // Makes the free canvas active, creating it ("Free", one draft layer) when missing; only
  // the creation schedules an autosave.
  void _focusFreeWorkspaceCanvas();
  // The rectangles of every other sheet in the local coordinates of a free canvas at
  // origin; none before the first layout.
  std::vector<QRectF> _freeCanvasSheetHoles(QPointF origin) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
