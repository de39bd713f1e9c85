#pragma once

// The select tool's tap: what lies under it becomes the selection; and the image a
// selection stands for, which the image tools act on.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenSelezioneAlTocco {
 public:
  explicit DesignScreenSelezioneAlTocco(DesignScreenState& state) : s_(state) {}

  // At a workspace point: the topmost image there is selected, else the layer of the
  // topmost stroke there becomes active with its bounds shown; over nothing the selection
  // is left empty when asked to. True when something was selected.
  bool _selezionaAlTocco(QPointF workspacePoint, bool lasciaSulVuoto);
  // The selected image, else the image of the active layer a rectangle selection on that
  // layer stands for; none otherwise.
  ImageElementPtr _immagineDellaSelezione() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
