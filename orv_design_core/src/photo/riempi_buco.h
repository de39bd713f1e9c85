#pragma once

// The two raster steps of filling a painted spot: the mask an AI fill is sent with (white
// where the photo stays, clear inside the zone) and the paste of the fill's result back into
// the zone only, softly at a feathered edge.

#include <QImage>

#include "orv_design_core/src/photo/zona_maschera.h"

namespace orv {

// Opaque white everywhere except inside the zone, where it is transparent.
QImage mascheraPerRiempire(const ZonaMaschera& zona, int width, int height);
// The photo with the filler, stretched to the photo's size, shown only inside the zone. The
// inputs stay untouched.
QImage incollaNelBuco(const QImage& foto, const QImage& filler, const ZonaMaschera& zona);

}  // namespace orv
