#include "orv_design_core/src/surface/tinted_stamp_compositor.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/surface/pixel_compositor.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORV_STAMP_SSE2 1
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ORV_STAMP_AVX2 1
#endif

namespace orv {

namespace {

// One axis of the stamp's box: for every pixel of the box, the two tip samples it blends,
// the weight (0..256) of the second, and how much of the pixel the target covers (0..256).
struct Axis {
  int first = 0;  // the box's first pixel
  std::vector<int> lo, hi;
  std::vector<std::uint32_t> weight, cover;
};

// Pixel centres map back into the source; samples clamp at the tip's edge, as the
// painter's bilinear sampling does. Refills a's buffers, which keep their room between stamps.
void axisOf(Axis& a, double targetFrom, double targetTo, double sourceFrom, double sourceSize, int tipSize,
            int clipFrom, int clipTo) {
  a.first = std::max(clipFrom, int(std::floor(targetFrom)));
  a.lo.clear();
  a.hi.clear();
  a.weight.clear();
  a.cover.clear();
  const int end = std::min(clipTo, int(std::ceil(targetTo)));
  const double scale = sourceSize / (targetTo - targetFrom);
  for (int p = a.first; p < end; ++p) {
    const double u = sourceFrom + (p + 0.5 - targetFrom) * scale - 0.5;
    const double fl = std::floor(u);
    const int i = int(fl);
    a.lo.push_back(std::clamp(i, 0, tipSize - 1));
    a.hi.push_back(std::clamp(i + 1, 0, tipSize - 1));
    a.weight.push_back(std::min(255u, std::uint32_t((u - fl) * 256.0)));
    const double covered = std::min(p + 1.0, targetTo) - std::max(double(p), targetFrom);
    a.cover.push_back(std::uint32_t(std::lround(std::clamp(covered, 0.0, 1.0) * 256.0)));
  }
}

// The two axes and a row's coverage, kept per thread so that a stamp allocates nothing.
struct StampScratch {
  Axis xs, ys;
  std::vector<std::uint32_t> rowCover;
};

#ifdef ORV_STAMP_SSE2
// byteMul on the 16-bit lanes of two pixels, each lane a byte value x and its factor a:
// with v = x * a, (v + (v >> 8) + 128) >> 8, which is byteMul's per byte and stays in 16
// bits (v is at most 65025).
inline __m128i byteMul16(__m128i x, __m128i a) {
  const __m128i v = _mm_mullo_epi16(x, a);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), _mm_set1_epi16(128)), 8);
}

// The composite of ink at the rows' coverages over the first pixels of out, four a step;
// answers how many it did. The same bytes as the loop one pixel at a time: a coverage of 0
// leaves the pixel as it was, an opaque ink at a whole coverage replaces it, and the two
// products are added as whole pixels.
size_t compositeRow4(std::uint32_t* out, const std::uint32_t* cover, size_t columns, std::uint32_t ink) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ink16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(ink)), zero);
  const __m128i full = _mm_set1_epi16(255);
  const __m128i whole = _mm_set1_epi32(255), inks = _mm_set1_epi32(int(ink));
  const bool opaque = ink >> 24 == 255;
  const auto twoPixels = [&](__m128i dst16, __m128i a16, __m128i& src8) {
    const __m128i src16 = byteMul16(ink16, a16);
    const __m128i srcAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src16, 0xFF), 0xFF);
    src8 = src16;
    return byteMul16(dst16, _mm_sub_epi16(full, srcAlpha));
  };
  size_t i = 0;
  for (; i + 4 <= columns; i += 4) {
    const __m128i covers = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cover + i));
    if (opaque && _mm_movemask_epi8(_mm_cmpeq_epi32(covers, whole)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), inks);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(covers, zero)) == 0xFFFF) continue;
    const __m128i pairs =
        _mm_unpacklo_epi16(_mm_packs_epi32(covers, covers), _mm_packs_epi32(covers, covers));
    const __m128i a01 = _mm_unpacklo_epi32(pairs, pairs), a23 = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    __m128i src01, src23;
    const __m128i dst01 = twoPixels(_mm_unpacklo_epi8(dst, zero), a01, src01);
    const __m128i dst23 = twoPixels(_mm_unpackhi_epi8(dst, zero), a23, src23);
    const __m128i sum = _mm_add_epi32(_mm_packus_epi16(src01, src23), _mm_packus_epi16(dst01, dst23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sum);
  }
  return i;
}

#ifdef ORV_STAMP_AVX2
// Whether the processor has AVX2: the composite then takes eight pixels a step, with the
// same arithmetic on every byte.
bool withAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

__attribute__((target("avx2"))) inline __m256i byteMul16x2(__m256i x, __m256i a) {
  const __m256i v = _mm256_mullo_epi16(x, a);
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), _mm256_set1_epi16(128)), 8);
}

// Four pixels' ink at their coverages, and what is left of their backdrop under it.
__attribute__((target("avx2"))) inline __m256i fourPixels(__m256i ink16, __m256i dst16, __m256i a16,
                                                          __m256i& src16) {
  src16 = byteMul16x2(ink16, a16);
  const __m256i srcAlpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src16, 0xFF), 0xFF);
  return byteMul16x2(dst16, _mm256_sub_epi16(_mm256_set1_epi16(255), srcAlpha));
}

// compositeRow4 on eight pixels a step: each half of the registers does what compositeRow4
// does on four, so the bytes are the same.
__attribute__((target("avx2"))) size_t compositeRow8(std::uint32_t* out, const std::uint32_t* cover,
                                                     size_t columns, std::uint32_t ink) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ink16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(ink)), zero);
  const __m256i whole = _mm256_set1_epi32(255), inks = _mm256_set1_epi32(int(ink));
  const bool opaque = ink >> 24 == 255;
  size_t i = 0;
  for (; i + 8 <= columns; i += 8) {
    const __m256i covers = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cover + i));
    if (opaque && _mm256_movemask_epi8(_mm256_cmpeq_epi32(covers, whole)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), inks);
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(covers, zero)) == -1) continue;
    // Within each 128-bit half: pixels 0 and 1 in the low unpack, 2 and 3 in the high one.
    const __m256i pairs =
        _mm256_unpacklo_epi16(_mm256_packs_epi32(covers, covers), _mm256_packs_epi32(covers, covers));
    const __m256i aLow = _mm256_unpacklo_epi32(pairs, pairs), aHigh = _mm256_unpackhi_epi32(pairs, pairs);
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
    __m256i srcLow, srcHigh;
    const __m256i dstLow = fourPixels(ink16, _mm256_unpacklo_epi8(dst, zero), aLow, srcLow);
    const __m256i dstHigh = fourPixels(ink16, _mm256_unpackhi_epi8(dst, zero), aHigh, srcHigh);
    const __m256i sum =
        _mm256_add_epi32(_mm256_packus_epi16(srcLow, srcHigh), _mm256_packus_epi16(dstLow, dstHigh));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), sum);
  }
  return i;
}
#endif

// (alpha * scale + 128) >> 8 for the first bytes of a tip's row, eight a step (scale is at
// most 256, so every step stays in 16 bits); answers how many it did.
size_t scaledCover8(std::uint32_t* cover, const std::uint8_t* alpha, size_t columns, std::uint32_t scale) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i factor = _mm_set1_epi16(short(scale)), half = _mm_set1_epi16(128);
  size_t i = 0;
  for (; i + 8 <= columns; i += 8) {
    const __m128i a16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + i)), zero);
    const __m128i c16 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, factor), half), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cover + i), _mm_unpacklo_epi16(c16, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cover + i + 4), _mm_unpackhi_epi16(c16, zero));
  }
  return i;
}
#endif

}  // namespace

StampCoverage StampCoverage::of(const QImage& tip) {
  StampCoverage c;
  const QImage argb = tip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  c.width = argb.width();
  c.height = argb.height();
  c.alpha.resize(size_t(c.width) * size_t(c.height));
  for (int y = 0; y < c.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
    for (int x = 0; x < c.width; ++x)
      c.alpha[size_t(y) * size_t(c.width) + size_t(x)] = std::uint8_t(row[x] >> 24);
  }
  return c;
}

void compositeTintedStamp(QImage& image, const StampCoverage& tip, const QRectF& source, const QRectF& target,
                          std::uint32_t ink, double opacity, const QRect& clip) {
  if (tip.alpha.empty() || !(target.width() > 0) || !(target.height() > 0)) return;
  const QRect limit = clip.intersected(image.rect());
  if (limit.isEmpty()) return;
  thread_local StampScratch scratch;
  Axis& xs = scratch.xs;
  Axis& ys = scratch.ys;
  axisOf(xs, target.left(), target.right(), source.left(), source.width(), tip.width, limit.left(),
         limit.right() + 1);
  axisOf(ys, target.top(), target.bottom(), source.top(), source.height(), tip.height, limit.top(),
         limit.bottom() + 1);
  if (xs.lo.empty() || ys.lo.empty()) return;
  const auto scale = std::uint32_t(std::lround(std::clamp(opacity, 0.0, 1.0) * 256.0));
  const std::uint8_t* plane = tip.alpha.data();
  const size_t stride = size_t(tip.width);
  const size_t columns = xs.lo.size();
  const auto allAre = [](const std::vector<std::uint32_t>& v, std::uint32_t value) {
    return std::all_of(v.begin(), v.end(), [value](std::uint32_t e) { return e == value; });
  };
  // A stamp on whole pixels at the tip's own size reads the tip's rows as they are.
  const bool direct = xs.lo.back() - xs.lo.front() == int(columns) - 1 && allAre(xs.weight, 0u);
  const bool wholeColumns = direct && allAre(xs.cover, 256u);
  std::vector<std::uint32_t>& rowCover = scratch.rowCover;
  rowCover.resize(columns);
  for (size_t j = 0; j < ys.lo.size(); ++j) {
    const std::uint8_t* top = plane + size_t(ys.lo[j]) * stride;
    const std::uint8_t* bottom = plane + size_t(ys.hi[j]) * stride;
    const std::uint32_t wy = ys.weight[j], rowScale = (ys.cover[j] * scale) >> 8;
    // Coverage of the row first, then the composite: two loops without branches.
    if (direct && wy == 0) {
      const std::uint8_t* row = top + xs.lo.front();
      size_t done = 0;
#ifdef ORV_STAMP_SSE2
      if (wholeColumns) done = scaledCover8(rowCover.data(), row, columns, rowScale);
#endif
      for (size_t i = done; i < columns; ++i)
        rowCover[i] = (row[i] * ((xs.cover[i] * rowScale) >> 8) + 128) >> 8;
    } else {
      for (size_t i = 0; i < columns; ++i) {
        // Truncated at each step, as the painter's bilinear sampling is.
        const std::uint32_t w = xs.weight[i];
        const std::uint32_t t = (top[xs.lo[i]] * (256 - w) + top[xs.hi[i]] * w) >> 8;
        const std::uint32_t b = (bottom[xs.lo[i]] * (256 - w) + bottom[xs.hi[i]] * w) >> 8;
        const std::uint32_t sampled = (t * (256 - wy) + b * wy) >> 8;  // 0..255
        rowCover[i] = (sampled * ((xs.cover[i] * rowScale) >> 8) + 128) >> 8;
      }
    }
    // A round tip leaves the ends of most rows bare: only the span between them is laid.
    size_t from = 0, to = columns;
    while (from < to && rowCover[from] == 0) ++from;
    while (to > from && rowCover[to - 1] == 0) --to;
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(ys.first + int(j))) + xs.first + from;
    const std::uint32_t* cover = rowCover.data() + from;
    const size_t span = to - from;
    size_t done = 0;
#ifdef ORV_STAMP_AVX2
    if (withAvx2()) done = compositeRow8(out, cover, span, ink);
#endif
#ifdef ORV_STAMP_SSE2
    done += compositeRow4(out + done, cover + done, span - done, ink);
#endif
    for (size_t i = done; i < span; ++i) {
      if (cover[i] == 0) continue;  // the round tip's corners
      const std::uint32_t src = byteMul(ink, cover[i]);
      out[i] = src + byteMul(out[i], 255 - (src >> 24));
    }
  }
}

}  // namespace orv
