#include "orv_design_core/src/flood_fill_mask.h"

#include <cstring>

#include "orv_design_core/src/flood_fill_runs.h"

namespace orv {

namespace {
constexpr std::int64_t kMaxPixels = 12'000'000;
constexpr int kTolerance = 22;

// Whether a pixel joins the seed's region: same inked state, colour within tolerance.
struct Joins {
  bool inked;
  int low[3];

  bool operator()(const std::uint8_t* p) const {
    // One unsigned comparison a channel (below the low end wraps to a large value), and
    // no early exit, so the loops over a row stay branch-light.
    constexpr unsigned kWidth = 2 * kTolerance;
    return ((p[3] >= 48) == inked) & (unsigned(p[0] - low[0]) <= kWidth) &
           (unsigned(p[1] - low[1]) <= kWidth) & (unsigned(p[2] - low[2]) <= kWidth);
  }
};

bool validRequest(std::span<const std::uint8_t> rgba, int width, int height, int x, int y) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return false;
  return rgba.size() >= std::size_t(width) * std::size_t(height) * 4;
}

// Scanline fill into a cleared mask, recording every run it marks (only when asked for).
// False when the region is too large.
bool fillRegion(const std::uint8_t* const pixels, int width, int height, int x, int y,
                std::uint8_t* const marks, std::vector<FloodFillMaskBuffer::Run>* runs) {
  const std::uint8_t* const seed = pixels + (std::size_t(y) * width + x) * 4;
  // The joins are taken by value so the loops keep them in registers.
  const Joins test{seed[3] >= 128, {seed[0] - kTolerance, seed[1] - kTolerance, seed[2] - kTolerance}};
  const auto joins = [pixels, width, test](int row, int column) {
    return test(pixels + (std::size_t(row) * std::size_t(width) + std::size_t(column)) * 4);
  };
  std::int64_t filled = 0;
  return fillRuns(width, height, x, y, marks, joins, [&](int row, int left, int right) {
    const std::size_t start = std::size_t(row) * width + left;
    std::memset(marks + start, 1, std::size_t(right - left + 1));
    if (runs) runs->push_back({start, std::size_t(right - left + 1)});
    filled += right - left + 1;
    return filled <= kMaxPixels;
  });
}

}  // namespace

std::optional<std::vector<std::uint8_t>> floodFillMask(std::span<const std::uint8_t> rgba, int width,
                                                       int height, int x, int y) {
  if (!validRequest(rgba, width, height, x, y)) return std::nullopt;
  std::vector<std::uint8_t> mask(std::size_t(width) * std::size_t(height), 0);
  if (!fillRegion(rgba.data(), width, height, x, y, mask.data(), nullptr)) return std::nullopt;
  return mask;
}

const std::vector<std::uint8_t>* FloodFillMaskBuffer::fill(std::span<const std::uint8_t> rgba, int width,
                                                           int height, int x, int y) {
  if (!validRequest(rgba, width, height, x, y)) return nullptr;
  const std::size_t count = std::size_t(width) * std::size_t(height);
  if (mask_.size() != count || clearWhole_) {
    mask_.assign(count, 0);
  } else {
    for (const Run& run : runs_) std::memset(mask_.data() + run.start, 0, run.length);
  }
  runs_.clear();
  const bool done = fillRegion(rgba.data(), width, height, x, y, mask_.data(), &runs_);
  // A region of many short runs is cheaper to clear whole than to remember.
  clearWhole_ = runs_.size() > count / 64;
  if (clearWhole_) std::vector<Run>().swap(runs_);
  return done ? &mask_ : nullptr;
}

}  // namespace orv
