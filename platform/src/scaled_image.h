#pragma once

// Pictures read straight at the size they are shown. A WebP shrunk to half or less is
// averaged by area: an opaque lossy one as its Y′CbCr planes, so that only the result is
// turned into RGB, any other as its premultiplied channels; a WebP shown larger goes
// through libwebp's own scaled decode, as does one whose whole decode would pass
// QImageReader's allocation limit. Other formats go through QImageReader's scaled read.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtGlobal>

namespace orv {

// The picture's own size from its header; an empty size when it does not read.
QSize imageSizeOf(const QByteArray& bytes);

// The picture decoded at exactly `size` (ARGB32 premultiplied for a WebP); a null image
// when it does not decode or the size is empty.
QImage readImageScaled(const QByteArray& bytes, QSize size);

// The opaque colour a WebP decoder gives a Y′CbCr sample (BT.601 studio range in 14-bit
// fixed point, as libwebp turns its planes into RGB), as a QRgb word.
constexpr QRgb rgbOfYuv(int y, int u, int v) {
  const auto mulHi = [](int value, int coefficient) { return (value * coefficient) >> 8; };
  const auto clip = [](int value) { return (value & ~16383) == 0 ? value >> 6 : value < 0 ? 0 : 255; };
  const int luma = mulHi(y, 19077);
  const int r = clip(luma + mulHi(v, 26149) - 14234);
  const int g = clip(luma - mulHi(u, 6419) - mulHi(v, 13320) + 8708);
  const int b = clip(luma + mulHi(u, 33050) - 17685);
  return 0xFF000000u | QRgb(r) << 16 | QRgb(g) << 8 | QRgb(b);
}

}  // namespace orv
