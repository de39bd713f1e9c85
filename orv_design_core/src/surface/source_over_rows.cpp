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

// The row in blocks of sixteen pixels on 64-byte boundaries of dst, each half of a block
// one of QPainter's groups of eight.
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
  // The first block starts before dst: its lanes before the row are masked off, as are
  // those after it in the last block, and masked lanes are never read or written.
  const int lead = int((reinterpret_cast<std::uintptr_t>(dst) & 63) / sizeof(std::uint32_t));
  const auto pixelsFrom = [](auto* p, int i) {
    return reinterpret_cast<decltype(p)>(reinterpret_cast<std::uintptr_t>(p) + std::intptr_t(i) * 4);
  };
  for (int i = -lead; i < n; i += 16) {
    const int from = std::max(0, -i), to = std::min(16, n - i);
    const auto k = __mmask16(((1u << (to - from)) - 1) << from);
    const std::uint32_t* s16 = pixelsFrom(src, i);
    std::uint32_t* d16 = pixelsFrom(dst, i);
    _mm_prefetch(reinterpret_cast<const char*>(pixelsFrom(src, i + kPixelsAhead)), _MM_HINT_T0);
    const __m512i s = _mm512_maskz_loadu_epi32(k, s16);
    const __mmask16 clear = _mm512_mask_testn_epi32_mask(k, s, alphas);
    __mmask16 blend = k;
    if ((clear & 0x00ff) == (k & 0x00ff)) blend &= 0xff00;
    if ((clear & 0xff00) == (k & 0xff00)) blend &= 0x00ff;
    if (blend) _mm512_mask_store_epi32(d16, blend, over16(s, _mm512_maskz_load_epi32(k, d16)));
  }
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
