#pragma once

// The one place a photo is turned upright as the camera was held: a phone stores a portrait
// photo lying on its side and says so in its EXIF orientation. Every road that decodes a
// photo reads it here.

#include <QImage>

class QImageReader;

namespace orv {

// The reader's picture, turned by its orientation. A scaled size set on the reader applies
// in the stored orientation, before the turn.
QImage leggiDritta(QImageReader& reader);

}  // namespace orv
