#include "orv_design_core/src/surface/source_over_rows.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ORV_SOURCE_OVER_AVX512 1
#endif

#include <algorithm>

namespace orv {

#ifdef ORV_SOURCE_OVER_AVX512
namespace {

// How far ahead of the blend the source is asked for: far enough that its bytes arrive
// while the pixels before them are blended (about two rows of a large layer's band).
constexpr int kPixelsAhead = 2048;

// Sixteen source pixels over sixteen destination pixels: with v = x * (255 - alpha) on the
// 16-bit lanes of each byte x, (v + (v >> 8) + 128) >> 8, added to the source bytes.
__attribute__((target("avx512f,avx512bw"))) inline __m512i over16(__m512i s, __m512i d) {
  // The source alpha into both 16-bit lanes of its pixel.
  const __m512i alphaOf =
      _mm512_set_epi8(-1, 15, -1, 15, -1, 11, -1, 11, -1, 7, -1, 7, -1, 3, -1, 3, -1, 15, -1, 15, -1, 11, -1,
                      11, -1, 7, -1, 7, -1, 3, -1, 3, -1, 15, -1, 15, -1, 11, -1, 11, -1, 7, -1, 7, -1, 3, -1,
                      3, -1, 15, -1, 15, -1, 11, -1, 11, -1, 7, -1, 7, -1, 3, -1, 3);
  const __m512i low = _mm512_set1_epi32(0x00ff00ff), half = _mm512_set1_epi16(128);
  const __m512i left = _mm512_sub_epi16(_mm512_set1_epi16(255), _mm512_shuffle_epi8(s, alphaOf));
  __m512i rb = _mm512_mullo_epi16(_mm512_and_si512(d, low), left);
  __m512i ag = _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), left);
  rb = _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(rb, _mm512_srli_epi16(rb, 8)), half), 8);
  ag = _mm512_add_epi16(_mm512_add_epi16(ag, _mm512_srli_epi16(ag, 8)), half);
  // rb | (ag & ~low): each truth-table bit at (low << 2) | (ag << 1) | rb.
  return _mm512_add_epi8(s, _mm512_ternarylogic_epi32(low, ag, rb, 0xAE));
}

// One block of sixteen pixels on a 64-byte boundary of dst, its lanes in `lanes`: each half
// is one of QPainter's groups of eight, left as it is when its sources are all clear.
__attribute__((target("avx512f,avx512bw"))) inline void blendBlock(const std::uint32_t* s16,
                                                                   std::uint32_t* d16, __mmask16 lanes) {
  const __m512i alphas = _mm512_set1_epi32(int(0xff000000u));
  const __m512i s = _mm512_maskz_loadu_epi32(lanes, s16);
  const __mmask16 clear = _mm512_mask_testn_epi32_mask(lanes, s, alphas);
  __mmask16 blend = lanes;
  if ((clear & 0x00ff) == (lanes & 0x00ff)) blend &= 0xff00;
  if ((clear & 0xff00) == (lanes & 0xff00)) blend &= 0x00ff;
  if (blend) _mm512_mask_store_epi32(d16, blend, over16(s, _mm512_maskz_load_epi32(lanes, d16)));
}

// The row in blocks of sixteen pixels on 64-byte boundaries of dst; the first block starts
// before dst and the last may end after the row, their lanes outside it masked off (masked
// lanes are never read or written).
__attribute__((target("avx512f,avx512bw"))) void sourceOverRow16(const std::uint32_t* src, std::uint32_t* dst,
                                                                 int n) {
  const __m512i alphas = _mm512_set1_epi32(int(0xff000000u));
  if (n < 8) {
    const auto k = __mmask16((1u << n) - 1);
    const __m512i s = _mm512_maskz_loadu_epi32(k, src);
    if (_mm512_mask_test_epi32_mask(k, s, alphas) == 0) return;
    _mm512_mask_storeu_epi32(dst, k, over16(s, _mm512_maskz_loadu_epi32(k, dst)));
    return;
  }
  const auto pixelsFrom = [](auto* p, int i) {
    return reinterpret_cast<decltype(p)>(reinterpret_cast<std::uintptr_t>(p) + std::intptr_t(i) * 4);
  };
  const int lead = int((reinterpret_cast<std::uintptr_t>(dst) & 63) / sizeof(std::uint32_t));
  int i = 0;
  if (lead > 0) {
    const int end = std::min(16, n + lead);
    blendBlock(pixelsFrom(src, -lead), pixelsFrom(dst, -lead), __mmask16(((1u << (end - lead)) - 1) << lead));
    i = 16 - lead;
  }
  for (; i + 16 <= n; i += 16) {
    _mm_prefetch(reinterpret_cast<const char*>(pixelsFrom(src, i + kPixelsAhead)), _MM_HINT_T0);
    const __m512i s = _mm512_loadu_si512(src + i);
    const __mmask16 clear = _mm512_testn_epi32_mask(s, alphas);
    if (clear == 0xffff) continue;
    const __m512i out = over16(s, _mm512_load_si512(dst + i));
    if (clear == 0) {
      _mm512_store_si512(dst + i, out);
      continue;
    }
    __mmask16 blend = 0xffff;
    if ((clear & 0x00ff) == 0x00ff) blend &= 0xff00;
    if ((clear & 0xff00) == 0xff00) blend &= 0x00ff;
    _mm512_mask_store_epi32(dst + i, blend, out);
  }
  if (i < n) blendBlock(src + i, dst + i, __mmask16((1u << (n - i)) - 1));
}

}  // namespace
#endif

bool sourceOverRowAvailable() {
#ifdef ORV_SOURCE_OVER_AVX512
  static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return yes;
#else
  return false;
#endif
}

void sourceOverRow(const std::uint32_t* src, std::uint32_t* dst, int n) {
  if (n <= 0) return;
#ifdef ORV_SOURCE_OVER_AVX512
  sourceOverRow16(src, dst, n);
#else
  (void)src;
  (void)dst;
#endif
}

}  // namespace orv
