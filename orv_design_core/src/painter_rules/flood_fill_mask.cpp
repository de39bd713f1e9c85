#include "orv_design_core/src/painter_rules/flood_fill_mask.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORV_FLOOD_FILL_SSE2 1
#endif

#include "orv_design_core/src/pagine_grandi.h"
#include "orv_design_core/src/painter_rules/flood_fill_runs.h"

namespace orv {

namespace {
constexpr std::int64_t kMaxPixels = 12'000'000;
constexpr int kTolerance = 22;

// Whether a pixel joins the seed's region: same inked state, colour within tolerance. Each
// of the four bytes must lie in a window [low, low + width] inside 0..255: the colour's
// windows are the seed's value +- the tolerance cut at the ends, the alpha's 48..255 for an
// inked seed and 0..47 for another.
struct Joins {
  std::uint8_t low[4];
  std::uint8_t width[4];

  explicit Joins(const std::uint8_t* seed) {
    for (int c = 0; c < 3; ++c) {
      const int from = std::max(seed[c] - kTolerance, 0), to = std::min(seed[c] + kTolerance, 255);
      low[c] = std::uint8_t(from);
      width[c] = std::uint8_t(to - from);
    }
    const bool inked = seed[3] >= 128;
    low[3] = inked ? 48 : 0;
    width[3] = inked ? 207 : 47;
  }

  bool operator()(const std::uint8_t* p) const {
    // One unsigned comparison a byte (below the window wraps to a large value), and no
    // early exit, so the loops over a row stay branch-light.
    return (std::uint8_t(p[0] - low[0]) <= width[0]) & (std::uint8_t(p[1] - low[1]) <= width[1]) &
           (std::uint8_t(p[2] - low[2]) <= width[2]) & (std::uint8_t(p[3] - low[3]) <= width[3]);
  }
};

// The pixel test of one layer, walking runs four pixels a step where the processor has
// 16-byte vectors.
class RowJoins {
 public:
  RowJoins(const std::uint8_t* pixels, int width, const Joins& test)
      : pixels_(pixels), width_(width), test_(test) {
#ifdef ORV_FLOOD_FILL_SSE2
    std::uint8_t low[16], span[16];
    for (int i = 0; i < 16; ++i) {
      low[i] = test.low[i % 4];
      span[i] = test.width[i % 4];
    }
    low_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low));
    span_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(span));
#endif
  }

  bool operator()(int row, int column) const {
    return test_(at(row, column));
  }

  // The first column of the joining pixels left of column, column itself when none.
  int leftEnd(int row, int column) const {
#ifdef ORV_FLOOD_FILL_SSE2
    while (column >= 4) {
      const unsigned out = ~joining4(at(row, column - 4)) & 0xFFFFu;
      if (out) return column - 4 + (highestBit(out) / 4) + 1;
      column -= 4;
    }
#endif
    while (column > 0 && (*this)(row, column - 1)) --column;
    return column;
  }

  // The last column of the joining pixels right of column, column itself when none.
  int rightEnd(int row, int column) const {
#ifdef ORV_FLOOD_FILL_SSE2
    while (column + 4 < width_) {
      const unsigned out = ~joining4(at(row, column + 1)) & 0xFFFFu;
      if (out) return column + lowestBit(out) / 4;
      column += 4;
    }
#endif
    while (column + 1 < width_ && (*this)(row, column + 1)) ++column;
    return column;
  }

 private:
  const std::uint8_t* at(int row, int column) const {
    return pixels_ + (std::size_t(row) * std::size_t(width_) + std::size_t(column)) * 4;
  }

#ifdef ORV_FLOOD_FILL_SSE2
  // One bit a byte of the four pixels from p, set where the byte lies in its window.
  unsigned joining4(const std::uint8_t* p) const {
    const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), low_);
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, span_), d)));
  }
  static int lowestBit(unsigned bits) {
    return std::countr_zero(bits);
  }
  static int highestBit(unsigned bits) {
    return 31 - std::countl_zero(bits);
  }

  __m128i low_;
  __m128i span_;
#endif
  const std::uint8_t* pixels_;
  int width_;
  Joins test_;
};

// A cleared mask of count bytes, large pages asked for before it is cleared.
std::vector<std::uint8_t> clearedMask(std::size_t count) {
  std::vector<std::uint8_t> mask;
  mask.reserve(count);
  chiediPagineGrandi(mask.data(), count);
  mask.resize(count);
  return mask;
}

bool validRequest(std::span<const std::uint8_t> rgba, int width, int height, int x, int y) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return false;
  return rgba.size() >= std::size_t(width) * std::size_t(height) * 4;
}

// Scanline fill into a cleared mask, recording every run it marks (only when asked for).
// False when the region is too large.
bool fillRegion(const std::uint8_t* const pixels, int width, int height, int x, int y,
                std::uint8_t* const marks, std::vector<FloodFillMaskBuffer::Run>* runs) {
  // The test is taken by value so the loops keep it in registers.
  const RowJoins joins(pixels, width, Joins(pixels + (std::size_t(y) * width + x) * 4));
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
  std::vector<std::uint8_t> mask = clearedMask(std::size_t(width) * std::size_t(height));
  if (!fillRegion(rgba.data(), width, height, x, y, mask.data(), nullptr)) return std::nullopt;
  return mask;
}

const std::vector<std::uint8_t>* FloodFillMaskBuffer::fill(std::span<const std::uint8_t> rgba, int width,
                                                           int height, int x, int y) {
  if (!validRequest(rgba, width, height, x, y)) return nullptr;
  const std::size_t count = std::size_t(width) * std::size_t(height);
  if (mask_.size() != count) {
    mask_ = clearedMask(count);
  } else if (clearWhole_) {
    std::memset(mask_.data(), 0, count);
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
