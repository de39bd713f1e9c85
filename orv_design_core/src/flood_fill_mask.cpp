#include "orv_design_core/src/flood_fill_mask.h"

#include <cstdlib>

namespace orv {

namespace {
constexpr std::int64_t kMaxSteps = 12'000'000;
constexpr int kTolerance = 22;
}  // namespace

std::optional<std::vector<std::uint8_t>> floodFillMask(std::span<const std::uint8_t> rgba, int width,
                                                       int height, int x, int y) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  const std::size_t count = std::size_t(width) * std::size_t(height);
  if (rgba.size() < count * 4) return std::nullopt;
  const std::size_t seed = std::size_t(y) * width + x;
  const std::uint8_t* s = &rgba[seed * 4];
  const bool seedInked = s[3] >= 128;
  std::vector<std::uint8_t> mask(count, 0), visited(count, 0);
  std::vector<std::size_t> stack{seed};
  mask[seed] = visited[seed] = 1;
  std::int64_t steps = 0;
  constexpr int kDx[4] = {1, -1, 0, 0}, kDy[4] = {0, 0, 1, -1};
  while (!stack.empty()) {
    if (++steps > kMaxSteps) return std::nullopt;
    const std::size_t index = stack.back();
    stack.pop_back();
    const int cx = int(index % width), cy = int(index / width);
    for (int k = 0; k < 4; ++k) {
      const int nx = cx + kDx[k], ny = cy + kDy[k];
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      const std::size_t n = std::size_t(ny) * width + nx;
      if (visited[n]) continue;
      const std::uint8_t* p = &rgba[n * 4];
      const bool inked = p[3] >= 48;
      if (inked != seedInked) continue;
      if (std::abs(p[0] - s[0]) > kTolerance || std::abs(p[1] - s[1]) > kTolerance ||
          std::abs(p[2] - s[2]) > kTolerance) {
        continue;
      }
      mask[n] = visited[n] = 1;
      stack.push_back(n);
    }
  }
  return mask;
}

}  // namespace orv
