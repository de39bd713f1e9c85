#pragma once

// The screen box of the in-canvas text editor: an oriented box with nothing of its own.

#include "orv_design_core/src/surface/scatola_orientata.h"

namespace orv::ui {

struct ScatolaEditorTesto : ScatolaOrientata {
  using ScatolaOrientata::ScatolaOrientata;
};

}  // namespace orv::ui
