#pragma once

// The print resolution of a PNG: a pHYs chunk (pixels per metre on both axes) put into
// PNG bytes an encoder has written, without decoding or re-encoding the image.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace orv {

// The PNG CRC-32 (reflected polynomial EDB88320, preset and final complement), bit by bit.
std::uint32_t _pngCrc32(QByteArrayView bytes);

// A copy of the PNG with a 21-byte pHYs chunk of `pixelsPerMetre` (its low 32 bits, unit
// metre) inserted before the first IDAT, or at offset 33 (after the signature and IHDR)
// when the chunk walk meets no IDAT. Nothing else is read or changed; an existing pHYs
// stays and the new one follows it. Nothing when the input is too short to be split at 33.
std::optional<QByteArray> injectPngDpi(QByteArrayView png, std::int64_t pixelsPerMetre);

// A copy of the PNG without its chunks of that four-letter type found before the first
// IDAT; the input unchanged when it has none. Qt's writer always adds a pHYs of its own,
// which readers would take before the one injectPngDpi adds.
QByteArray withoutPngChunk(QByteArrayView png, QByteArrayView type);

}  // namespace orv
