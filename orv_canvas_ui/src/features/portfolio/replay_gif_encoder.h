#pragma once

// The time-lapse as an animated GIF: each frame reduced to a palette of its own by
// NeuQuant colour quantisation and mapped onto it with Floyd–Steinberg dithering. Pure
// functions of the data they are given, for a background worker.

#include <QByteArray>
#include <QImage>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "platform/src/files/gif_writer.h"

namespace orv::ui {

inline constexpr int kGifMaxWidth = 720;
inline constexpr int kNeuQuantSampling = 30;

// At most 256 colours (0xRRGGBB) learnt from the pixels; one pixel in `sampling` is looked
// at (every pixel of a small picture).
std::vector<quint32> neuQuant(const QImage& image, int sampling = kNeuQuantSampling);
// Whether `neuQuant` may use the processor's vector instructions where it has them (it
// does unless told otherwise); either way it learns the same palette. For tests.
void _usaUnitaVettoriali(bool allowed);
// Each pixel mapped onto the palette, the error of each spread over its neighbours.
GifFrame ditherOnto(const QImage& image, const std::vector<quint32>& palette, int delay);
// Each pixel mapped onto its nearest palette entry, without dithering.
GifFrame mapOnto(const QImage& image, const std::vector<quint32>& palette, int delay);

// The GIF's frames: PNG bytes and their display times in hundredths of a second.
struct _GifJob {
  std::vector<QByteArray> frames;
  std::vector<int> delays;
};

// A frame that does not decode is left out with its delay; one wider than 720 pixels is
// shrunk to 720 wide (nearest neighbour). Nothing when no frame is left or writing fails.
std::optional<QByteArray> _encodeGif(const _GifJob& job);

}  // namespace orv::ui
