#pragma once

// Thumbnails for the library rows, made from a larger preview.

#include <QByteArray>

namespace orv::ui {

// The PNG reduced to at most `longSide` pixels on its long side; the very bytes when it is
// already that small or cannot be decoded.
QByteArray downscalePngBytes(const QByteArray& png, int longSide = 512);

}  // namespace orv::ui
