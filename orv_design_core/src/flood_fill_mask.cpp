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
}  // namespace

// Scanline fill: each run is filled whole, then only the rows next to it are scanned,
// and back towards the row it came from only past that row's run. A run of joining
// pixels is always filled whole or not at all, so extending a run needs no mask check.
std::optional<std::vector<std::uint8_t>> floodFillMask(std::span<const std::uint8_t> rgba, int width,
                                                       int height, int x, int y) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  const std::size_t count = std::size_t(width) * std::size_t(height);
  if (rgba.size() < count * 4) return std::nullopt;
  const std::uint8_t* const pixels = rgba.data();
  const std::uint8_t* const seed = pixels + (std::size_t(y) * width + x) * 4;
  const Joins joins{seed[3] >= 128, {seed[0] - kTolerance, seed[1] - kTolerance, seed[2] - kTolerance}};
  std::vector<std::uint8_t> mask(count, 0);
  std::uint8_t* const marks = mask.data();
  std::int64_t filled = 0;
  const auto fill = [&](int row, int left, int right) {
    std::memset(marks + std::size_t(row) * width + left, 1, std::size_t(right - left + 1));
    filled += right - left + 1;
    return filled <= kMaxPixels;
  };

  std::vector<Span> spans;
  {
    // The seed itself belongs whether or not it would join.
    const std::uint8_t* const row = pixels + std::size_t(y) * width * 4;
    const int left = leftEnd(row, x, joins), right = rightEnd(row, x, width, joins);
    if (!fill(y, left, right)) return std::nullopt;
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
      if (!fill(row, left, right)) return std::nullopt;
      spans.push_back({row, left, right, from.dy});
      // The row behind holds the parent run across [from.left, from.right] and the pixel
      // just past each of its ends was looked at when it was filled.
      if (left < from.left - 1) spans.push_back({row, left, from.left - 2, -from.dy});
      if (right > from.right + 1) spans.push_back({row, from.right + 2, right, -from.dy});
      column = right + 1;  // the pixel after the run does not join
    }
  }
  return mask;
}

}  // namespace orv
