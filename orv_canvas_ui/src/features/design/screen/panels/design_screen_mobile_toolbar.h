#pragma once

// The editor's own layers sheet: every layer of the edited list as a row, with merge and
// add, over the canvas as a bottom sheet.

#include <QFuture>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenMobileToolbar {
 public:
  explicit DesignScreenMobileToolbar(DesignScreenState& state) : s_(state) {}

  // Open until a tap outside or its merge button, which closes it and merges all layers.
  QFuture<void> _showLayersSheet();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
