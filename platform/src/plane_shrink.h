#pragma once

// One plane of 8-bit samples (a picture's luma, chroma or alpha) shrunk by area: each sample
// of the result is the mean of the part of the picture it covers, every source sample
// weighted by how much of it lies inside, rounded half up. Exact ratios (4 × 4 or 2 × 2
// boxes) take a box loop that gives the same numbers as the general weights, faster.

#include <QSize>
#include <cstdint>

namespace orv {

// A plane laid over a picture of `picture` pixels: each sample covers `step` × `step`
// pixels of it (1 for luma and alpha, 2 for chroma kept at half resolution), and the last
// column or row of samples only what is left when the picture's side is not a multiple of
// `step`. So `samples` is the picture's size divided by `step`, rounded up. `pitch` is the
// bytes from one sample to the next in a row: 4 for one channel of interleaved RGBA.
struct PlaneOfSamples {
  const std::uint8_t* data = nullptr;
  int stride = 0;
  QSize samples;
  QSize picture;
  int step = 1;
  int pitch = 1;
};

// Fills `size` samples at `out` (rows `outStride` bytes apart) with the plane shrunk to
// that size over the whole picture; false, writing nothing, when a size is empty or the
// samples do not cover the picture at its step.
bool shrinkPlaneByArea(const PlaneOfSamples& plane, std::uint8_t* out, int outStride, QSize size);

// The same through the general weights only, never the box loop: what the box loop must
// equal.
bool shrinkPlaneByAreaWeights(const PlaneOfSamples& plane, std::uint8_t* out, int outStride, QSize size);

}  // namespace orv
