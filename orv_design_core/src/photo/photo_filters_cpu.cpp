#include "orv_design_core/src/photo/photo_filters_cpu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ORV_FILTRI_AVX2 1
#endif

#include "orv_design_core/src/photo/tone_curve.h"

namespace orv {

namespace {

double luma(const Rgb& c) {
  return orv::luma(c[0], c[1], c[2]);
}

double hueChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

std::size_t clampIndex(int v, int n) {
  return std::size_t(std::clamp(v, 0, n - 1));
}

#ifdef ORV_FILTRI_AVX2
// Whether the processor has AVX2: the filters then run the same arithmetic on eight values
// at a time. Without fused multiply-adds every result is the one the plain code gives.
bool conAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
#endif

}  // namespace

std::vector<double> gaussianKernel(double sigma) {
  const int r = int(std::ceil(3 * sigma));
  std::vector<double> k(std::size_t(2 * r + 1));
  double total = 0;
  for (int i = -r; i <= r; ++i)
    total += k[std::size_t(i + r)] = std::exp(-double(i * i) / (2 * sigma * sigma));
  for (double& v : k) v /= total;
  return k;
}

Rgb PhotoFiltersCpu::rgbToHsl(double r, double g, double b) {
  const double mx = std::max({r, g, b});
  const double mn = std::min({r, g, b});
  const double l = (mx + mn) / 2;
  const double d = mx - mn;
  if (d < 0.000001) return {0, 0, l};
  const double s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  double h = 0;
  if (mx == r)
    h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g)
    h = (b - r) / d + 2;
  else
    h = (r - g) / d + 4;
  return {h * 60, s, l};
}

Rgb PhotoFiltersCpu::hslToRgb(double hue, double s, double l) {
  if (s < 0.000001) return {l, l, l};
  const double q = l >= 0.5 ? l + s - l * s : l * (1 + s);
  const double p = 2 * l - q;
  const double h = hue / 360;
  return {clamp01(hueChannel(p, q, h + 1.0 / 3)), clamp01(hueChannel(p, q, h)),
          clamp01(hueChannel(p, q, h - 1.0 / 3))};
}

double PhotoFiltersCpu::_smooth(double a, double b, double x) {
  const double t = clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

Rgb PhotoFiltersCpu::globale(const Rgb& c, const PhotoFilters& f) {
  const Rgb hsl = rgbToHsl(c[0], c[1], c[2]);
  if (f.colora) return hslToRgb(std::fmod(f.tonalita + 360, 360), clamp01(f.forzaColora), hsl[2]);
  return hslToRgb(std::fmod(hsl[0] + f.tonalita + 360, 360), hsl[1], hsl[2]);
}

Rgb PhotoFiltersCpu::neutri(const Rgb& c, const HueShift& shift) {
  const double s = rgbToHsl(c[0], c[1], c[2])[1];
  const double w = 1 - _smooth(0.05, 0.35, s);
  const double warm = shift.hue * 0.12 * w;
  const double light = shift.lum * 0.25 * w;
  return {clamp01(c[0] + warm + light), clamp01(c[1] + light), clamp01(c[2] - warm + light)};
}

Rgb PhotoFiltersCpu::_tinte(const Rgb& c, const std::array<HueShift, PhotoFilters::kHueRanges>& tinte) {
  const Rgb hsl = rgbToHsl(c[0], c[1], c[2]);
  const double h = hsl[0];
  std::size_t i = 7;
  for (std::size_t k = 0; k < 7; ++k)
    if (h >= kHueCentres[k] && h < kHueCentres[k + 1]) i = k;
  const double next = i == 7 ? 360 : kHueCentres[i + 1];
  const double t = (h - kHueCentres[i]) / (next - kHueCentres[i]);
  const HueShift& a = tinte[i];
  const HueShift& b = tinte[(i + 1) % 8];
  const double dh = a.hue + (b.hue - a.hue) * t;
  const double ds = a.sat + (b.sat - a.sat) * t;
  const double dl = a.lum + (b.lum - a.lum) * t;
  const double hue = std::fmod(h + dh * 30 + 360, 360);
  const double sat = clamp01((ds + 1) * hsl[1]);
  const double v = dl * 0.6 * hsl[1];
  const double l = clamp01(v > 0 ? hsl[2] + (1 - hsl[2]) * v : hsl[2] + v * hsl[2]);
  return hslToRgb(hue, sat, l);
}

void PhotoFiltersCpu::colore(std::vector<std::uint8_t>& px, const PhotoFilters& f) {
  const bool globaleOn = f.globaleOn();
  const bool neutriOn = f.neutriOn();
  const bool tinteOn = f.tinteOn();
  const bool balanceOn = f.bilanciamentoOn();
  const int levels = f.posterizza >= 2 ? f.posterizza : 0;
  for (std::size_t at = 0; at + 3 < px.size(); at += 4) {
    if (px[at + 3] == 0) continue;
    Rgb c = {px[at] / 255.0, px[at + 1] / 255.0, px[at + 2] / 255.0};
    if (globaleOn) c = globale(c, f);
    if (neutriOn) c = neutri(c, f.neutri);
    if (tinteOn) c = _tinte(c, f.tinte);
    if (balanceOn) {
      const double y = luma(c);
      const double u = clamp01(y / 0.5);
      const double v = clamp01((y - 0.5) / 0.5);
      const double sw = 1 - u * u * (3 - 2 * u);
      const double hw = v * v * (3 - 2 * v);
      const double mw = 1 - sw - hw;
      const double shift[3] = {f.ombre.r * sw + f.medi.r * mw + f.luci.r * hw,
                               f.ombre.g * sw + f.medi.g * mw + f.luci.g * hw,
                               f.ombre.b * sw + f.medi.b * mw + f.luci.b * hw};
      for (int i = 0; i < 3; ++i) c[std::size_t(i)] = clamp01(c[std::size_t(i)] + shift[i] * 0.2);
      if (f.mantieniLuminosita) {
        const double delta = y - luma(c);
        for (double& ch : c) ch = clamp01(ch + delta);
      }
    }
    if (levels)
      for (double& ch : c) ch = std::min(std::floor(ch * levels), double(levels - 1)) / (levels - 1);
    if (f.soglia) {
      const double out = luma(c) >= *f.soglia ? 1 : 0;
      c = {out, out, out};
    }
    for (std::size_t i = 0; i < 3; ++i) px[at + i] = toByte(c[i] * 255);
  }
}

namespace {

// Halves up, for sums of non-negative weights of bytes, clamped to 255.
std::uint8_t sumToByte(float v) {
  const int i = int(v + 0.5f);
  return std::uint8_t(i > 255 ? 255 : i);
}

// The picture with `pad` pixels of its edge repeated on every side, 4 bytes a pixel.
std::vector<std::uint8_t> padded(const std::vector<std::uint8_t>& in, int w, int h, int pad) {
  const std::size_t pw = std::size_t(w + 2 * pad);
  std::vector<std::uint8_t> out(pw * std::size_t(h + 2 * pad) * 4);
  for (int y = -pad; y < h + pad; ++y) {
    const std::uint8_t* src = in.data() + clampIndex(y, h) * std::size_t(w) * 4;
    std::uint8_t* dst = out.data() + std::size_t(y + pad) * pw * 4;
    for (int x = -pad; x < w + pad; ++x)
      std::memcpy(dst + std::size_t(x + pad) * 4, src + clampIndex(x, w) * 4, 4);
  }
  return out;
}

}  // namespace

namespace {

// What the noise filter of one call reads: the colour factor by colour distance, the
// spatial factor by offset, the picture with two pixels of its edge repeated on every side.
struct RumoreDati {
  // By the sum of the three squared channel differences, 0 to 3 x 255^2.
  std::vector<float> byDistance;
  float spatial[25]{};
  const std::uint8_t* pad = nullptr;
  std::size_t prow = 0;
};

#ifdef ORV_FILTRI_AVX2
// sumToByte of eight sums times their inverse totals.
__attribute__((target("avx2"))) inline __m256i sommaInByte(__m256 sum, __m256 inverse) {
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256i most = _mm256_set1_epi32(255);
  return _mm256_min_epi32(_mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(sum, inverse), half)), most);
}

// Eight centres of row y side by side, from x = 0 in steps of eight; answers where the plain
// code takes over. Each lane does what the plain loop does for its pixel, in its order.
__attribute__((target("avx2"))) int rumoreAvx2(const RumoreDati& d, const std::uint8_t* in, std::uint8_t* out,
                                               int w, int y) {
  const __m256i ff = _mm256_set1_epi32(0xFF);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
  const __m256 one = _mm256_set1_ps(1.0f);
  const float* table = d.byDistance.data();
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const std::uint8_t* window = d.pad + std::size_t(y) * d.prow + std::size_t(x) * 4;
    const __m256i centre =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + (std::size_t(y) * std::size_t(w) + x) * 4));
    const __m256i cr = _mm256_and_si256(centre, ff);
    const __m256i cg = _mm256_and_si256(_mm256_srli_epi32(centre, 8), ff);
    const __m256i cb = _mm256_and_si256(_mm256_srli_epi32(centre, 16), ff);
    __m256 s0 = _mm256_setzero_ps(), s1 = s0, s2 = s0, total = s0;
    for (int dy = 0; dy < 5; ++dy) {
      const std::uint8_t* row = window + std::size_t(dy) * d.prow;
      for (int dx = 0; dx < 5; ++dx) {
        const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + dx * 4));
        const __m256i nr = _mm256_and_si256(n, ff);
        const __m256i ng = _mm256_and_si256(_mm256_srli_epi32(n, 8), ff);
        const __m256i nb = _mm256_and_si256(_mm256_srli_epi32(n, 16), ff);
        // Each difference is under 256, so its square fits the low 16 bits of its lane.
        const __m256i ar = _mm256_abs_epi32(_mm256_sub_epi32(nr, cr));
        const __m256i ag = _mm256_abs_epi32(_mm256_sub_epi32(ng, cg));
        const __m256i ab = _mm256_abs_epi32(_mm256_sub_epi32(nb, cb));
        const __m256i d2 =
            _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi16(ar, ar), _mm256_mullo_epi16(ag, ag)),
                             _mm256_mullo_epi16(ab, ab));
        __m256 weight =
            _mm256_mul_ps(_mm256_set1_ps(d.spatial[dy * 5 + dx]), _mm256_i32gather_ps(table, d2, 4));
        // A transparent neighbour adds nothing, as if skipped.
        const __m256i clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(n, 24), zero);
        weight = _mm256_andnot_ps(_mm256_castsi256_ps(clear), weight);
        s0 = _mm256_add_ps(s0, _mm256_mul_ps(weight, _mm256_cvtepi32_ps(nr)));
        s1 = _mm256_add_ps(s1, _mm256_mul_ps(weight, _mm256_cvtepi32_ps(ng)));
        s2 = _mm256_add_ps(s2, _mm256_mul_ps(weight, _mm256_cvtepi32_ps(nb)));
        total = _mm256_add_ps(total, weight);
      }
    }
    const __m256 inverse = _mm256_div_ps(one, total);
    __m256i filtered =
        _mm256_or_si256(sommaInByte(s0, inverse), _mm256_slli_epi32(sommaInByte(s1, inverse), 8));
    filtered = _mm256_or_si256(filtered, _mm256_slli_epi32(sommaInByte(s2, inverse), 16));
    filtered = _mm256_or_si256(filtered, _mm256_and_si256(centre, alpha));
    // A transparent centre keeps its bytes.
    const __m256i clearCentre = _mm256_cmpeq_epi32(_mm256_srli_epi32(centre, 24), zero);
    const __m256i result = _mm256_blendv_epi8(filtered, centre, clearCentre);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (std::size_t(y) * std::size_t(w) + x) * 4), result);
  }
  return x;
}
#endif

}  // namespace

std::vector<std::uint8_t> PhotoFiltersCpu::rumore(const std::vector<std::uint8_t>& in, int w, int h,
                                                  double strength) {
  std::vector<std::uint8_t> out = in;
  if (w <= 0 || h <= 0) return out;
  const double rs = 0.03 + 0.17 * std::clamp(strength, 0.0, 1.0);
  const double rangeDiv = 2 * rs * rs * 255 * 255;
  // The colour term is one factor of the colour distance, the sum of the squared channel
  // differences, from a table; the spatial term (sigma 1.6) by offset.
  RumoreDati d;
  d.byDistance.resize(3 * 255 * 255 + 1);
  for (std::size_t i = 0; i < d.byDistance.size(); ++i) {
    d.byDistance[i] = float(std::exp(-double(i) / rangeDiv));
    // The rest would add nothing a float can hold next to the centre's weight of 1.
    if (d.byDistance[i] < 1e-30f) break;
  }
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      d.spatial[(dy + 2) * 5 + dx + 2] = float(std::exp(-(dy * dy + dx * dx) / 5.12));
  // Border pixels repeat, so the window never leaves the padded copy.
  const std::vector<std::uint8_t> pad = padded(in, w, h, 2);
  d.pad = pad.data();
  d.prow = std::size_t(w + 4) * 4;
  const float* spatial = d.spatial;
  const std::size_t prow = d.prow;
  for (int y = 0; y < h; ++y) {
    int x = 0;
#ifdef ORV_FILTRI_AVX2
    if (conAvx2()) x = rumoreAvx2(d, in.data(), out.data(), w, y);
#endif
    for (; x < w; ++x) {
      const std::size_t at = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
      if (in[at + 3] == 0) continue;
      const int cr = in[at], cg = in[at + 1], cb = in[at + 2];
      const float* byDistance = d.byDistance.data();
      float s0 = 0, s1 = 0, s2 = 0, total = 0;
      const std::uint8_t* window = pad.data() + std::size_t(y) * prow + std::size_t(x) * 4;
      for (int dy = 0; dy < 5; ++dy) {
        const std::uint8_t* n = window + std::size_t(dy) * prow;
        const float* sp = spatial + dy * 5;
        for (int dx = 0; dx < 5; ++dx, n += 4) {
          if (n[3] == 0) continue;
          const int dr = n[0] - cr, dg = n[1] - cg, db = n[2] - cb;
          const float weight = sp[dx] * byDistance[dr * dr + dg * dg + db * db];
          s0 += weight * float(n[0]);
          s1 += weight * float(n[1]);
          s2 += weight * float(n[2]);
          total += weight;
        }
      }
      // The centre takes part with weight 1, so the total is never 0.
      const float inverse = 1.0f / total;
      out[at] = sumToByte(s0 * inverse);
      out[at + 1] = sumToByte(s1 * inverse);
      out[at + 2] = sumToByte(s2 * inverse);
    }
  }
  return out;
}

namespace {

// out[j] = k[0] c[j] + the sum over i of k[i] (lo[i][j] + hi[i][j]): one pass of a symmetric
// kernel. Blocks of sums stay in registers across the taps, which the compiler turns into
// vector operations.
template <std::size_t kBlock>
inline __attribute__((always_inline)) void symmetricTapsIn(float* __restrict out,
                                                           const float* const* __restrict lo,
                                                           const float* const* __restrict hi,
                                                           const float* __restrict c,
                                                           const float* __restrict k, int r, std::size_t n) {
  std::size_t j = 0;
  for (; j + kBlock <= n; j += kBlock) {
    float a[kBlock];
    for (std::size_t q = 0; q < kBlock; ++q) a[q] = k[0] * c[j + q];
    for (int i = 1; i <= r; ++i) {
      const float* l = lo[i] + j;
      const float* h = hi[i] + j;
      const float ki = k[i];
      for (std::size_t q = 0; q < kBlock; ++q) a[q] += ki * (l[q] + h[q]);
    }
    for (std::size_t q = 0; q < kBlock; ++q) out[j + q] = a[q];
  }
  for (; j < n; ++j) {
    float a = k[0] * c[j];
    for (int i = 1; i <= r; ++i) a += k[i] * (lo[i][j] + hi[i][j]);
    out[j] = a;
  }
}

#ifdef ORV_FILTRI_AVX2
__attribute__((target("avx2"))) void symmetricTapsAvx2(float* __restrict out,
                                                       const float* const* __restrict lo,
                                                       const float* const* __restrict hi,
                                                       const float* __restrict c, const float* __restrict k,
                                                       int r, std::size_t n) {
  symmetricTapsIn<16>(out, lo, hi, c, k, r, n);
}
#endif

void symmetricTaps(float* __restrict out, const float* const* __restrict lo,
                   const float* const* __restrict hi, const float* __restrict c, const float* __restrict k,
                   int r, std::size_t n) {
#ifdef ORV_FILTRI_AVX2
  if (conAvx2()) return symmetricTapsAvx2(out, lo, hi, c, k, r, n);
#endif
  symmetricTapsIn<8>(out, lo, hi, c, k, r, n);
}

}  // namespace

namespace {

#ifdef ORV_FILTRI_AVX2
// The first three bytes of pixels [0, n) as floats, three a pixel, four pixels a step;
// answers how many it did.
__attribute__((target("avx2"))) int inFloatAvx2(const std::uint8_t* src, float* d, int n) {
  const __m128i rgb = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i px = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4)), rgb);
    float* to = d + std::ptrdiff_t(x) * 3;
    _mm_storeu_ps(to, _mm_cvtepi32_ps(_mm_cvtepu8_epi32(px)));
    _mm_storeu_ps(to + 4, _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_srli_si128(px, 4))));
    _mm_storeu_ps(to + 8, _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_srli_si128(px, 8))));
  }
  return x;
}

// sumToByte of the three sums a pixel of pixels [0, n) into each pixel's first three bytes,
// its fourth kept, eight pixels a step; answers how many it did.
__attribute__((target("avx2"))) int inByteAvx2(const float* acc, std::uint8_t* o, int n) {
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256i most = _mm256_set1_epi32(255);
  const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
  // After the packs each half holds the bytes of the first, second and third eight sums of
  // four pixels; this puts pixels 0-3 in the low half and 4-7 in the high one, in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 3, 5, 2, 6, 7);
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1,
                                          3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const float* from = acc + std::ptrdiff_t(x) * 3;
    const __m256i i0 =
        _mm256_min_epi32(_mm256_cvttps_epi32(_mm256_add_ps(_mm256_loadu_ps(from), half)), most);
    const __m256i i1 =
        _mm256_min_epi32(_mm256_cvttps_epi32(_mm256_add_ps(_mm256_loadu_ps(from + 8), half)), most);
    const __m256i i2 =
        _mm256_min_epi32(_mm256_cvttps_epi32(_mm256_add_ps(_mm256_loadu_ps(from + 16), half)), most);
    const __m256i packed =
        _mm256_packus_epi16(_mm256_packus_epi32(i0, i1), _mm256_packus_epi32(i2, _mm256_setzero_si256()));
    const __m256i rgb = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(packed, order), spread);
    __m256i* to = reinterpret_cast<__m256i*>(o + std::ptrdiff_t(x) * 4);
    _mm256_storeu_si256(to, _mm256_or_si256(rgb, _mm256_and_si256(_mm256_loadu_si256(to), alpha)));
  }
  return x;
}
#endif

}  // namespace

std::vector<std::uint8_t> PhotoFiltersCpu::gaussian(const std::vector<std::uint8_t>& in, int w, int h,
                                                    double sigma) {
  if (w <= 0 || h <= 0) return in;
  const std::vector<double> kernel = gaussianKernel(sigma);
  const int r = int(kernel.size() / 2);
  std::vector<float> k(std::size_t(r) + 1);
  for (int i = 0; i <= r; ++i) k[std::size_t(i)] = float(kernel[std::size_t(r + i)]);
  const std::size_t lane = std::size_t(w) * 3;
  const std::size_t pr = std::size_t(r) * 3;
  // Horizontal sums, unrounded, 3 a pixel, made as the vertical pass first needs them and
  // kept for the 2r + 1 rows it reads at once, so they stay in cache.
  const int kept = std::min(2 * r + 1, h);
  std::vector<float> ring(lane * std::size_t(kept));
  const auto sums = [&](int y) { return ring.data() + std::size_t(y % kept) * lane; };
  std::vector<float> row(lane + 2 * pr);
  std::vector<const float*> lo(std::size_t(r) + 1);
  std::vector<const float*> hi(std::size_t(r) + 1);
  const auto across = [&](int y) {
    const std::uint8_t* src = in.data() + std::size_t(y) * std::size_t(w) * 4;
    float* const first = row.data() + pr;
    const auto put = [&](int x) {  // the edges repeated
      const std::uint8_t* p = src + clampIndex(x, w) * 4;
      float* d = first + std::ptrdiff_t(x) * 3;
      d[0] = p[0];
      d[1] = p[1];
      d[2] = p[2];
    };
    for (int x = -r; x < 0; ++x) put(x);
    int x = 0;
#ifdef ORV_FILTRI_AVX2
    if (conAvx2()) x = inFloatAvx2(src, first, w);
#endif
    for (; x < w + r; ++x) put(x);
    const float* centre = row.data() + pr;
    for (std::size_t i = 1; i <= std::size_t(r); ++i) {
      lo[i] = centre - i * 3;
      hi[i] = centre + i * 3;
    }
    symmetricTaps(sums(y), lo.data(), hi.data(), centre, k.data(), r, lane);
  };
  int made = -1;
  // Vertical pass a row at a time; only it rounds.
  std::vector<std::uint8_t> out = in;
  std::vector<float> acc(lane);
  for (int y = 0; y < h; ++y) {
    while (made < std::min(y + r, h - 1)) across(++made);
    for (int i = 1; i <= r; ++i) {
      lo[std::size_t(i)] = sums(int(clampIndex(y - i, h)));
      hi[std::size_t(i)] = sums(int(clampIndex(y + i, h)));
    }
    symmetricTaps(acc.data(), lo.data(), hi.data(), sums(y), k.data(), r, lane);
    std::uint8_t* o = out.data() + std::size_t(y) * std::size_t(w) * 4;
    std::size_t x = 0;
#ifdef ORV_FILTRI_AVX2
    if (conAvx2()) x = std::size_t(inByteAvx2(acc.data(), o, w));
#endif
    for (; x < std::size_t(w); ++x)
      for (std::size_t c = 0; c < 3; ++c) o[x * 4 + c] = sumToByte(acc[x * 3 + c]);
  }
  return out;
}

std::vector<std::uint8_t> PhotoFiltersCpu::nitidezza(const std::vector<std::uint8_t>& in, int w, int h,
                                                     const PhotoFilters& f) {
  const std::vector<std::uint8_t> blur = gaussian(in, w, h, std::clamp(f.raggio, 0.5, 20.0));
  const double amount = std::clamp(f.nitidezza, 0.0, 3.0);
  const double threshold = std::clamp(f.sogliaNitidezza, 0.0, 64.0) / 255;
  std::vector<std::uint8_t> out = in;
  for (std::size_t at = 0; at + 3 < in.size(); at += 4) {
    if (in[at + 3] == 0) continue;
    double d[3];
    double largest = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      d[c] = (double(in[at + c]) - double(blur[at + c])) / 255;
      largest = std::max(largest, std::abs(d[c]));
    }
    if (largest < threshold) continue;
    for (std::size_t c = 0; c < 3; ++c) out[at + c] = toByte((in[at + c] / 255.0 + d[c] * amount) * 255);
  }
  return out;
}

}  // namespace orv
