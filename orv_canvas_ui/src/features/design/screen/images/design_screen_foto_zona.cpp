#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_zona.h"

namespace orv::ui {

bool DesignScreenFotoZona::_fotoProZonaGiu(const PointerEvent&) {
  // The zone brush paints only once the zone tool draws on the photo.
  return false;
}

bool DesignScreenFotoZona::_fotoProZonaMuovi(const PointerEvent&) {
  return false;
}

}  // namespace orv::ui
