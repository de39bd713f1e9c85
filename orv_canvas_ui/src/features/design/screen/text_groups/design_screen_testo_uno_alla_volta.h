#pragma once

// One text at a time: finishing the selected text lets it go before anything else is taken;
// deleting it takes it out of the document as one undo step, with its text layer when
// nothing else is left there.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenTestoUnoAllaVolta {
 public:
  explicit DesignScreenTestoUnoAllaVolta(DesignScreenState& state) : s_(state) {}

  // With a text selected: its edit is closed and committed, a pending tap on it is dropped
  // and the selection is published.
  void _concludiTestoSelezionato();
  // A new text never confirmed goes without an entry; an existing one is committed first,
  // then removed as its own entry.
  void _eliminaTestoSelezionato();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
