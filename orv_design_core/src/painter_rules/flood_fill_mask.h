#pragma once

// The magic wand's region: pixels 4-connected to a seed whose colour stays within 22 of
// the seed's on every channel and whose inked state (alpha) matches the seed's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv {

// rgba: width x height pixels of R, G, B, A bytes from the span's start. The mask holds one
// byte a pixel (1 in the region). Nothing for a seed outside the image, a buffer too short,
// or a region above 12,000,000 pixels.
std::optional<std::vector<std::uint8_t>> floodFillMask(std::span<const std::uint8_t> rgba, int width,
                                                       int height, int x, int y);

// The same fills into one mask kept between fills of a layer: the next fill clears only
// the runs the last one marked, instead of making and zeroing a mask of the whole layer.
class FloodFillMaskBuffer {
 public:
  // One marked run: mask bytes [start, start + length).
  struct Run {
    std::size_t start;
    std::size_t length;
  };

  // The region's mask as floodFillMask makes it, valid until the next fill; nothing where
  // floodFillMask answers nothing.
  const std::vector<std::uint8_t>* fill(std::span<const std::uint8_t> rgba, int width, int height, int x,
                                        int y);

 private:
  std::vector<std::uint8_t> mask_;
  std::vector<Run> runs_;
  bool clearWhole_ = false;
};

}  // namespace orv
