#pragma once

// A JPEG made in a test, with the EXIF block a phone writes to say how to turn it upright.

#include <QByteArray>

namespace orv::testing {

// The JPEG with an EXIF orientation (6: a quarter turn clockwise) inserted after its start.
inline QByteArray withExifOrientation(QByteArray jpegBytes, int orientation) {
  const char exif[] = {'\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0,  // APP1
                       'M',    'M',    0, 42, 0,   0,   0,   8,          // TIFF header
                       0,      1,                                        // one entry
                       1,      0x12,   0, 3,  0,   0,   0,   1,   0, char(orientation),
                       0,      0,              // orientation
                       0,      0,      0, 0};  // no next IFD
  jpegBytes.insert(2, QByteArray(exif, sizeof exif));
  return jpegBytes;
}

}  // namespace orv::testing
