#include "orv_design_core/src/flood_fill_mask.h"

#include <cstring>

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

// The joins are passed by value so the loops keep them in registers.
int leftEnd(const std::uint8_t* row, int column, const Joins joins) {
  while (column > 0 && joins(row + std::size_t(column - 1) * 4)) --column;
  return column;
}

int rightEnd(const std::uint8_t* row, int column, int width, const Joins joins) {
  while (column + 1 < width && joins(row + std::size_t(column + 1) * 4)) ++column;
  return column;
}

// A filled run of one row, [left, right], whose row `y + dy` is still to be scanned.
struct Span {
  int y, left, right, dy;
};

bool validRequest(std::span<const std::uint8_t> rgba, int width, int height, int x, int y) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return false;
  return rgba.size() >= std::size_t(width) * std::size_t(height) * 4;
}

// Scanline fill into a cleared mask, recording every run it marks: each run is filled
// whole, then only the rows next to it are scanned, and back towards the row it came from
// only past that row's run. A run of joining pixels is always filled whole or not at all,
// so extending a run needs no mask check. False when the region is too large. Runs are
// recorded only when asked for.
bool fillRegion(const std::uint8_t* const pixels, int width, int height, int x, int y,
                std::uint8_t* const marks, std::vector<FloodFillMaskBuffer::Run>* runs) {
  const std::uint8_t* const seed = pixels + (std::size_t(y) * width + x) * 4;
  const Joins joins{seed[3] >= 128, {seed[0] - kTolerance, seed[1] - kTolerance, seed[2] - kTolerance}};
  std::int64_t filled = 0;
  const auto fill = [&](int row, int left, int right) {
    const std::size_t start = std::size_t(row) * width + left;
    std::memset(marks + start, 1, std::size_t(right - left + 1));
    if (runs) runs->push_back({start, std::size_t(right - left + 1)});
    filled += right - left + 1;
    return filled <= kMaxPixels;
  };

  std::vector<Span> spans;
  {
    // The seed itself belongs whether or not it would join.
    const std::uint8_t* const row = pixels + std::size_t(y) * width * 4;
    const int left = leftEnd(row, x, joins), right = rightEnd(row, x, width, joins);
    if (!fill(y, left, right)) return false;
    spans.push_back({y, left, right, 1});
    spans.push_back({y, left, right, -1});
  }
  while (!spans.empty()) {
    const Span from = spans.back();
    spans.pop_back();
    const int row = from.y + from.dy;
    if (row < 0 || row >= height) continue;
    const std::uint8_t* const rowPixels = pixels + std::size_t(row) * width * 4;
    const std::uint8_t* const rowMarks = marks + std::size_t(row) * width;
    for (int column = from.left; column <= from.right; ++column) {
      if (rowMarks[column] || !joins(rowPixels + std::size_t(column) * 4)) continue;
      const int left = leftEnd(rowPixels, column, joins), right = rightEnd(rowPixels, column, width, joins);
      if (!fill(row, left, right)) return false;
      spans.push_back({row, left, right, from.dy});
      // The row behind holds the parent run across [from.left, from.right] and the pixel
      // just past each of its ends was looked at when it was filled.
      if (left < from.left - 1) spans.push_back({row, left, from.left - 2, -from.dy});
      if (right > from.right + 1) spans.push_back({row, from.right + 2, right, -from.dy});
      column = right + 1;  // the pixel after the run does not join
    }
  }
  return true;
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
