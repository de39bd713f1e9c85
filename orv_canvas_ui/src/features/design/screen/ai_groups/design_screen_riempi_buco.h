#pragma once

// Fills a painted spot of a photo with AI: the photo and its zone are sent scaled down to a
// long side of 2048, and the result is pasted back into the full-size photo's zone only, as
// one undoable raster edit.

#include <qcoro/qcorotask.h>

#include <QString>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/photo/zona_maschera.h"

namespace orv::ui {

class DesignScreenRiempiBuco {
 public:
  static constexpr int kLatoInvio = 2048;

  explicit DesignScreenRiempiBuco(DesignScreenState& state) : s_(state) {}

  // For the photo of the photo session; nothing without a zone that selects something or
  // while its adjustments are changed.
  QCoro::Task<> _riempiBuco();
  QCoro::Task<> _posaNelBuco(QString imageId, QString url, ZonaMaschera zona);

 private:
  DesignScreenState& s_;
};

// The fixed request text of the fill.
QString promptRiempiBuco();

}  // namespace orv::ui
