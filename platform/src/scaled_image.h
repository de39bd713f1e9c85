#pragma once

// Pictures read straight at the size they are shown: a WebP goes through libwebp's own
// scaled decode, which shrinks the picture while it is decoded instead of decoding every
// pixel first; any other format goes through QImageReader's scaled read.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace orv {

// The picture's own size from its header; an empty size when it does not read.
QSize imageSizeOf(const QByteArray& bytes);

// The picture decoded at exactly `size` (ARGB32 premultiplied for a WebP); a null image
// when it does not decode or the size is empty.
QImage readImageScaled(const QByteArray& bytes, QSize size);

}  // namespace orv
