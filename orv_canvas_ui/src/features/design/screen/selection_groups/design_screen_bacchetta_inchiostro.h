#pragma once

// The layer magic wand: a tap of the wand beside images picks the region of similar ink
// around it on the active layer, as the engine holds that layer, and its outline becomes
// the closed contour and a piece of the selection zone.

#include <qcoro/qcorotask.h>

#include <QPointF>
#include <memory>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv {
class MotoreGpu;
}

namespace orv::ui {

class DesignScreenBacchettaInchiostro {
 public:
  explicit DesignScreenBacchettaInchiostro(DesignScreenState& state) : s_(state) {}

  // In the wand mode with the canvas's engine in the process, the tap at the sheet point
  // is the wand's: true, and a run starts unless one is already under way.
  bool _bacchettaSulLivelloAlTocco(QPointF sheetPoint);
  QCoro::Task<void> _bacchettaSulLivello(std::shared_ptr<MotoreGpu> engine, QPointF sheetPoint);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
