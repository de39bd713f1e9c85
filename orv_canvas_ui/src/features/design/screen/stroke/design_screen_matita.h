#pragma once

// The pencil's squeeze: a radial quick menu of drawing shortcuts at the squeeze point.

#include <QPointF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"

namespace orv::ui {

class DesignScreenMatita {
 public:
  explicit DesignScreenMatita(DesignScreenState& state) : s_(state) {}

  // Opens the menu at the squeeze point (screen coordinates), or at the screen's centre for
  // a squeeze without one; a second squeeze moves it. Nothing while the editor is not
  // mounted, the squeeze menu is switched off or no overlay stands above the editor.
  void _onPencilStringi(std::optional<QPointF> point);
  // Safe when it is closed.
  void _chiudiMenuMatita();
  // Closes the menu, then runs the item.
  void _voceMatita(VoceMenuMatita voce);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
