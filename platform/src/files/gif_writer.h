#pragma once

// Animated GIF files through giflib: GIF89a, endless looping, every frame with its own
// palette, its delay and the disposal "restore to background".

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

struct GifFrame {
  int width = 0;
  int height = 0;
  // One palette index per pixel, row by row.
  std::vector<std::uint8_t> indices;
  // At most 256 colours, 0xRRGGBB.
  std::vector<quint32> palette;
  // Hundredths of a second.
  int delay = 0;
};

// The logical screen takes the first frame's size. Nothing for no frames, a frame whose
// pixels or palette do not fit it, or a failure of the library.
std::optional<QByteArray> writeAnimatedGif(const std::vector<GifFrame>& frames);

}  // namespace orv
