#pragma once

// The scanline walk of a 4-neighbour flood fill, for fills that differ only in which pixels
// join: each run of joining pixels is filled whole, then only the rows next to it are
// scanned, and back towards the row it came from only past that row's run.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orv {

// The first column from column on, before end, whose mark is still zero; end when none.
// Eight marks a step: a row already filled is passed over whole where a fill walks back.
inline int firstUnmarked(const std::uint8_t* rowMarks, int column, int end) {
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  while (column + 8 <= end) {
    std::uint64_t word;
    std::memcpy(&word, rowMarks + column, sizeof word);
    if ((word - ones) & ~word & highs) break;  // a zero byte among the eight
    column += 8;
  }
  while (column < end && rowMarks[column]) ++column;
  return column;
}

// Fills from the seed (x, y) of a width x height image. joins(row, column) says whether a
// pixel joins; when joins also has leftEnd(row, column) and rightEnd(row, column), they give
// the first and last column of the joining pixels that run on from column to either side.
// marks holds one byte a pixel, non-zero once filled; fill(row, left, right) marks the run
// [left, right] of the row and answers false to stop the walk. The seed's run is filled
// whether or not the seed joins. A run of joining pixels is always filled whole or not at
// all, so extending a run needs no mark check. False when fill stopped the walk.
template <class Joins, class Fill>
bool fillRuns(int width, int height, int x, int y, const std::uint8_t* marks, const Joins joins,
              Fill&& fill) {
  struct Span {
    int y, left, right, dy;
  };
  // A test that can walk a run many pixels at a time brings its own ends.
  const auto leftEnd = [&](int row, int column) {
    if constexpr (requires { joins.leftEnd(row, column); }) {
      return joins.leftEnd(row, column);
    } else {
      while (column > 0 && joins(row, column - 1)) --column;
      return column;
    }
  };
  const auto rightEnd = [&](int row, int column) {
    if constexpr (requires { joins.rightEnd(row, column); }) {
      return joins.rightEnd(row, column);
    } else {
      while (column + 1 < width && joins(row, column + 1)) ++column;
      return column;
    }
  };
  std::vector<Span> spans;
  {
    const int left = leftEnd(y, x), right = rightEnd(y, x);
    if (!fill(y, left, right)) return false;
    spans.push_back({y, left, right, 1});
    spans.push_back({y, left, right, -1});
  }
  while (!spans.empty()) {
    const Span from = spans.back();
    spans.pop_back();
    const int row = from.y + from.dy;
    if (row < 0 || row >= height) continue;
    const std::uint8_t* const rowMarks = marks + std::size_t(row) * std::size_t(width);
    for (int column = from.left; column <= from.right; ++column) {
      if (rowMarks[column]) {
        column = firstUnmarked(rowMarks, column, from.right + 1) - 1;
        continue;
      }
      if (!joins(row, column)) continue;
      const int left = leftEnd(row, column), right = rightEnd(row, column);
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

}  // namespace orv
