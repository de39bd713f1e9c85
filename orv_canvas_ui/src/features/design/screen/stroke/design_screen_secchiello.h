#pragma once

// The bucket fill at pen up: the area around the press, found on the engine's pixels of
// the lines layer, becomes one ordinary stroke of the active layer whose points outline it,
// stamped live on the engine and committed as one undoable step.

#include <qcoro/qcorotask.h>

#include <QPoint>
#include <QPointF>
#include <QString>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

// The pixel of a native point floored and clamped into a width × height grid.
QPoint pixelDelSeme(QPointF native, int width, int height);

class DesignScreenSecchiello {
 public:
  explicit DesignScreenSecchiello(DesignScreenState& state) : s_(state) {}

  // Pen up while the bucket is active and a live stroke was begun at the press.
  QCoro::Task<> _secchielloAlTocco(PointerEvent event);
  // The fill stroke for the area around the seed (a sheet point); none without the engine,
  // pixels or an area.
  QCoro::Task<DrawStrokePtr> _trattoDelSecchiello(QString targetLayerId, QPointF seed);
  std::vector<metal::MetalPointerSample> _colpiDelSecchiello(const DrawStroke& stroke) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
