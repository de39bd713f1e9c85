#pragma once

// The editor's two clipboards, never both filled: a rectangle selection's copies, or one
// copied image. They live as long as the editor and are not saved with the project.

#include <optional>

#include "orv_canvas_ui/src/features/design/selection/appunti_rettangolo.h"

namespace orv::ui {

struct AppuntiDellEditor {
  std::optional<AppuntiRettangolo> _appuntiRett;
  // A duplicate of the image that was selected, at its position, with an id of its own.
  ImageElementPtr _immagineCopiata;

  bool pieni() const { return (_appuntiRett && !_appuntiRett->vuoti()) || _immagineCopiata; }
};

}  // namespace orv::ui
