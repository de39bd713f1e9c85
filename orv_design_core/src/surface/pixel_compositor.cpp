#include "orv_design_core/src/surface/pixel_compositor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "orv_design_core/src/surface/row_bands.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORV_COMPOSITOR_SSE2 1
#endif

namespace orv {

namespace {

struct Rgb {
  float r, g, b;
};

struct Premul {
  float a, r, g, b;
};

constexpr float kInv255 = 1.0f / 255.0f;

Premul unpack(uint32_t p) {
  return {float(p >> 24) * kInv255, float((p >> 16) & 0xff) * kInv255, float((p >> 8) & 0xff) * kInv255,
          float(p & 0xff) * kInv255};
}

uint32_t toByte(float v) {
  return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

uint32_t pack(Premul p) {
  const uint32_t a = toByte(p.a);
  // Premultiplied channels may never exceed alpha, whatever the rounding did.
  const uint32_t r = std::min(toByte(p.r), a);
  const uint32_t g = std::min(toByte(p.g), a);
  const uint32_t b = std::min(toByte(p.b), a);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

Rgb unpremultiplied(Premul p) {
  if (p.a <= 0.0f) return {0, 0, 0};
  return {std::min(p.r / p.a, 1.0f), std::min(p.g / p.a, 1.0f), std::min(p.b / p.a, 1.0f)};
}

float multiplyChannel(float cb, float cs) {
  return cb * cs;
}
float screenChannel(float cb, float cs) {
  return cb + cs - cb * cs;
}
float hardLightChannel(float cb, float cs) {
  return cs <= 0.5f ? multiplyChannel(cb, 2.0f * cs) : screenChannel(cb, 2.0f * cs - 1.0f);
}
float colorDodgeChannel(float cb, float cs) {
  if (cb <= 0.0f) return 0.0f;
  if (cs >= 1.0f) return 1.0f;
  return std::min(1.0f, cb / (1.0f - cs));
}
float colorBurnChannel(float cb, float cs) {
  if (cb >= 1.0f) return 1.0f;
  if (cs <= 0.0f) return 0.0f;
  return 1.0f - std::min(1.0f, (1.0f - cb) / cs);
}
float softLightChannel(float cb, float cs) {
  if (cs <= 0.5f) return cb - (1.0f - 2.0f * cs) * cb * (1.0f - cb);
  const float d = cb <= 0.25f ? ((16.0f * cb - 12.0f) * cb + 4.0f) * cb : std::sqrt(cb);
  return cb + (2.0f * cs - 1.0f) * (d - cb);
}

[[gnu::always_inline]] inline float separable(CanvasBlendMode mode, float cb, float cs) {
  switch (mode) {
    case CanvasBlendMode::multiply:
      return multiplyChannel(cb, cs);
    case CanvasBlendMode::screen:
      return screenChannel(cb, cs);
    case CanvasBlendMode::overlay:
      return hardLightChannel(cs, cb);
    case CanvasBlendMode::darken:
      return std::min(cb, cs);
    case CanvasBlendMode::lighten:
      return std::max(cb, cs);
    case CanvasBlendMode::colorDodge:
      return colorDodgeChannel(cb, cs);
    case CanvasBlendMode::colorBurn:
      return colorBurnChannel(cb, cs);
    case CanvasBlendMode::hardLight:
      return hardLightChannel(cb, cs);
    case CanvasBlendMode::softLight:
      return softLightChannel(cb, cs);
    case CanvasBlendMode::difference:
      return std::fabs(cb - cs);
    case CanvasBlendMode::exclusion:
      return cb + cs - 2.0f * cb * cs;
    default:
      return cs;
  }
}

float lum(Rgb c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

Rgb clipColor(Rgb c) {
  const float l = lum(c);
  const float n = std::min({c.r, c.g, c.b});
  const float x = std::max({c.r, c.g, c.b});
  if (n < 0.0f) {
    const float k = l / (l - n);
    c = {l + (c.r - l) * k, l + (c.g - l) * k, l + (c.b - l) * k};
  }
  if (x > 1.0f) {
    const float k = (1.0f - l) / (x - l);
    c = {l + (c.r - l) * k, l + (c.g - l) * k, l + (c.b - l) * k};
  }
  return c;
}

Rgb setLum(Rgb c, float l) {
  const float d = l - lum(c);
  return clipColor({c.r + d, c.g + d, c.b + d});
}

float sat(Rgb c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

Rgb setSat(Rgb c, float s) {
  float* ch[3] = {&c.r, &c.g, &c.b};
  std::sort(ch, ch + 3, [](const float* x, const float* y) { return *x < *y; });
  float& mn = *ch[0];
  float& mid = *ch[1];
  float& mx = *ch[2];
  if (mx > mn) {
    mid = (mid - mn) * s / (mx - mn);
    mx = s;
  } else {
    mid = 0.0f;
    mx = 0.0f;
  }
  mn = 0.0f;
  return c;
}

[[gnu::always_inline]] inline Rgb nonSeparable(CanvasBlendMode mode, Rgb cb, Rgb cs) {
  switch (mode) {
    case CanvasBlendMode::hue:
      return setLum(setSat(cs, sat(cb)), lum(cb));
    case CanvasBlendMode::saturation:
      return setLum(setSat(cb, sat(cs)), lum(cb));
    case CanvasBlendMode::color:
      return setLum(cs, lum(cb));
    default:
      return setLum(cb, lum(cs));
  }
}

Premul porterDuff(float fs, float fd, Premul s, Premul d) {
  return {s.a * fs + d.a * fd, s.r * fs + d.r * fd, s.g * fs + d.g * fd, s.b * fs + d.b * fd};
}

[[gnu::always_inline]] inline Premul blend(CanvasBlendMode mode, Premul s, Premul d) {
  switch (mode) {
    case CanvasBlendMode::clear:
      return {0, 0, 0, 0};
    case CanvasBlendMode::src:
      return s;
    case CanvasBlendMode::dst:
      return d;
    case CanvasBlendMode::srcOver:
      return porterDuff(1.0f, 1.0f - s.a, s, d);
    case CanvasBlendMode::dstOver:
      return porterDuff(1.0f - d.a, 1.0f, s, d);
    case CanvasBlendMode::srcIn:
      return porterDuff(d.a, 0.0f, s, d);
    case CanvasBlendMode::dstIn:
      return porterDuff(0.0f, s.a, s, d);
    case CanvasBlendMode::srcOut:
      return porterDuff(1.0f - d.a, 0.0f, s, d);
    case CanvasBlendMode::dstOut:
      return porterDuff(0.0f, 1.0f - s.a, s, d);
    case CanvasBlendMode::srcATop:
      return porterDuff(d.a, 1.0f - s.a, s, d);
    case CanvasBlendMode::dstATop:
      return porterDuff(1.0f - d.a, s.a, s, d);
    case CanvasBlendMode::xorMode:
      return porterDuff(1.0f - d.a, 1.0f - s.a, s, d);
    case CanvasBlendMode::plus:
      return {std::min(1.0f, s.a + d.a), std::min(1.0f, s.r + d.r), std::min(1.0f, s.g + d.g),
              std::min(1.0f, s.b + d.b)};
    default:
      break;
  }
  // Blends: co = cs (1 - ab) + cb (1 - as) + as ab B(Cb, Cs).
  const float both = s.a * d.a;
  const Rgb cs = unpremultiplied(s);
  const Rgb cb = unpremultiplied(d);
  Rgb b;
  if (mode == CanvasBlendMode::hue || mode == CanvasBlendMode::saturation || mode == CanvasBlendMode::color ||
      mode == CanvasBlendMode::luminosity) {
    b = nonSeparable(mode, cb, cs);
  } else {
    b = {separable(mode, cb.r, cs.r), separable(mode, cb.g, cs.g), separable(mode, cb.b, cs.b)};
  }
  const float ks = 1.0f - d.a;
  const float kd = 1.0f - s.a;
  return {s.a + d.a - both, s.r * ks + d.r * kd + both * b.r, s.g * ks + d.g * kd + both * b.g,
          s.b * ks + d.b * kd + both * b.b};
}

// Each channel times alpha, rounded to a byte: what a GPU blender receives from a faded
// source, so Porter-Duff results match the engine's.
uint32_t scaled(uint32_t p, float alpha) {
  auto ch = [&](int shift) { return static_cast<uint32_t>(float((p >> shift) & 0xff) * alpha + 0.5f); };
  return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

Premul times(Premul p, float k) {
  return {p.a * k, p.r * k, p.g * k, p.b * k};
}

uint32_t div255(uint32_t v) {
  return (v + 128 + ((v + 128) >> 8)) >> 8;
}

uint32_t sourceOver(uint32_t s, uint32_t d) {
  const uint32_t k = 255 - (s >> 24);
  auto ch = [&](int shift) { return ((s >> shift) & 0xff) + div255(((d >> shift) & 0xff) * k); };
  return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Multiply of a source faded by alpha over a backdrop: pack(blend(multiply, ...)) with the
// same float steps, four channels at once where the CPU has SSE2 and both alphas are above 0.
uint32_t multiplied(uint32_t src, uint32_t dst, float alpha) {
  const Premul s = times(unpack(src), alpha);
  const Premul d = unpack(dst);
#ifdef ORV_COMPOSITOR_SSE2
  if (s.a > 0.0f && d.a > 0.0f) {
    // Lanes blue, green, red, alpha; the alpha lane's own sum is done apart.
    const __m128 vs = _mm_setr_ps(s.b, s.g, s.r, s.a), vd = _mm_setr_ps(d.b, d.g, d.r, d.a);
    const __m128 sa = _mm_set1_ps(s.a), da = _mm_set1_ps(d.a), one = _mm_set1_ps(1.0f);
    const __m128 cs = _mm_min_ps(_mm_div_ps(vs, sa), one), cb = _mm_min_ps(_mm_div_ps(vd, da), one);
    const __m128 both = _mm_mul_ps(sa, da);
    const __m128 mixed =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(vs, _mm_sub_ps(one, da)), _mm_mul_ps(vd, _mm_sub_ps(one, sa))),
                   _mm_mul_ps(both, _mm_mul_ps(cb, cs)));
    const __m128 bytes =
        _mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(mixed, _mm_setzero_ps()), one), _mm_set1_ps(255.0f)),
                   _mm_set1_ps(0.5f));
    const uint32_t a = toByte(s.a + d.a - s.a * d.a);
    // Premultiplied channels may never exceed alpha, whatever the rounding did.
    const __m128i words = _mm_min_epi16(_mm_packs_epi32(_mm_cvttps_epi32(bytes), _mm_setzero_si128()),
                                        _mm_set1_epi16(static_cast<short>(a)));
    const uint32_t rgb =
        static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words))) & 0x00FFFFFFu;
    return (a << 24) | rgb;
  }
#endif
  return pack(blend(CanvasBlendMode::multiply, s, d));
}

// One row with the mode fixed at compile time, so the per-pixel switch folds away.
template <CanvasBlendMode M>
void compositeRowAs(const uint32_t* src, uint32_t* dst, int n, float alpha) {
  constexpr bool isBlend = M >= CanvasBlendMode::multiply;
  const bool whole = alpha >= 1.0f;
  // The last pair blended and its result: a flat ink over even skin repeats one pair for long
  // runs, and a blend is a function of its pair alone.
  uint32_t lastSrc = 0, lastDst = 0, lastOut = 0;
  bool remembered = false;
  for (int i = 0; i < n; ++i) {
    if constexpr (isBlend) {
      // With nothing on one side a blend is plain source-over.
      if ((src[i] >> 24) == 0 || alpha <= 0.0f) continue;
      if ((dst[i] >> 24) == 0) {
        dst[i] = whole ? src[i] : scaled(src[i], alpha);
        continue;
      }
      if (remembered && src[i] == lastSrc && dst[i] == lastDst) {
        dst[i] = lastOut;
        continue;
      }
      lastSrc = src[i];
      lastDst = dst[i];
      remembered = true;
      // Scaled in floating point: a blend divides by the source alpha again, and a source
      // rounded to bytes after scaling would carry that rounding into its colour.
      if constexpr (M == CanvasBlendMode::multiply) {
        dst[i] = multiplied(src[i], dst[i], alpha);
      } else {
        dst[i] = pack(blend(M, times(unpack(src[i]), alpha), unpack(dst[i])));
      }
      lastOut = dst[i];
    } else {
      const uint32_t s = whole ? src[i] : scaled(src[i], alpha);
      if constexpr (M == CanvasBlendMode::srcOver) {
        dst[i] = sourceOver(s, dst[i]);
      } else {
        dst[i] = pack(blend(M, unpack(s), unpack(dst[i])));
      }
    }
  }
}

template <int... I>
constexpr auto rowTable(std::integer_sequence<int, I...>) {
  using Row = void (*)(const uint32_t*, uint32_t*, int, float);
  return std::array<Row, sizeof...(I)>{&compositeRowAs<static_cast<CanvasBlendMode>(I)>...};
}

}  // namespace

uint32_t premultipliedArgb(uint32_t argb) {
  const uint32_t a = argb >> 24;
  auto ch = [&](int shift) { return (((argb >> shift) & 0xff) * a + 127) / 255; };
  return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

uint32_t compositePixel(CanvasBlendMode mode, uint32_t src, uint32_t dst) {
  if (mode == CanvasBlendMode::srcOver) {
    if ((src >> 24) == 255) return src;
    if ((src >> 24) == 0) return dst;
    // Over a clear pixel the float steps below give the source back, each byte through a
    // float and back unchanged, its colour held within its alpha.
    if (dst == 0) {
      const uint32_t a = src >> 24;
      const auto held = [&](int shift) { return std::min((src >> shift) & 0xff, a) << shift; };
      return (a << 24) | held(16) | held(8) | held(0);
    }
  }
  return pack(blend(mode, unpack(src), unpack(dst)));
}

void compositeRow(CanvasBlendMode mode, const uint32_t* src, uint32_t* dst, int n, float alpha) {
  static constexpr auto kRows = rowTable(std::make_integer_sequence<int, kCanvasBlendModeCount>());
  const int index = static_cast<int>(mode);
  if (index < 0 || index >= kCanvasBlendModeCount) return;
  kRows[index](src, dst, n, std::clamp(alpha, 0.0f, 1.0f));
}

void compositeImage(CanvasBlendMode mode, const QImage& src, QImage& dst, QPoint at, float alpha) {
  const QRect area = QRect(at, src.size()).intersected(dst.rect());
  if (area.isEmpty()) return;
  const uchar* from = src.constBits();
  uchar* to = dst.bits();
  const qsizetype fromLine = src.bytesPerLine(), toLine = dst.bytesPerLine();
  const auto rows = [&](int first, int last) {
    for (int y = first; y <= last; ++y) {
      const auto* s =
          reinterpret_cast<const uint32_t*>(from + (y - at.y()) * fromLine) + (area.left() - at.x());
      auto* d = reinterpret_cast<uint32_t*>(to + y * toLine) + area.left();
      compositeRow(mode, s, d, area.width(), alpha);
    }
  };
  // Each pixel is blended on its own, so a large picture's rows are shared among workers.
  inBandsOfRows(area.top(), area.bottom(), 32, qint64(area.width()) * area.height(), rows);
}

std::optional<QPainter::CompositionMode> exactPainterMode(CanvasBlendMode mode, double opacity) {
  // QPainter steps opacity in 256ths and clamps the sum of plus before weighting it by
  // the opacity; a faded source goes through our compositor.
  if (opacity < 1) return std::nullopt;
  switch (mode) {
    case CanvasBlendMode::clear:
      return QPainter::CompositionMode_Clear;
    case CanvasBlendMode::src:
      return QPainter::CompositionMode_Source;
    case CanvasBlendMode::dst:
      return QPainter::CompositionMode_Destination;
    case CanvasBlendMode::srcOver:
      return QPainter::CompositionMode_SourceOver;
    case CanvasBlendMode::dstOver:
      return QPainter::CompositionMode_DestinationOver;
    case CanvasBlendMode::srcIn:
      return QPainter::CompositionMode_SourceIn;
    case CanvasBlendMode::dstIn:
      return QPainter::CompositionMode_DestinationIn;
    case CanvasBlendMode::srcOut:
      return QPainter::CompositionMode_SourceOut;
    case CanvasBlendMode::dstOut:
      return QPainter::CompositionMode_DestinationOut;
    case CanvasBlendMode::srcATop:
      return QPainter::CompositionMode_SourceAtop;
    case CanvasBlendMode::dstATop:
      return QPainter::CompositionMode_DestinationAtop;
    case CanvasBlendMode::xorMode:
      return QPainter::CompositionMode_Xor;
    case CanvasBlendMode::plus:
      return QPainter::CompositionMode_Plus;
    case CanvasBlendMode::multiply:
      return QPainter::CompositionMode_Multiply;
    case CanvasBlendMode::screen:
      return QPainter::CompositionMode_Screen;
    case CanvasBlendMode::overlay:
      return QPainter::CompositionMode_Overlay;
    case CanvasBlendMode::darken:
      return QPainter::CompositionMode_Darken;
    case CanvasBlendMode::lighten:
      return QPainter::CompositionMode_Lighten;
    case CanvasBlendMode::hardLight:
      return QPainter::CompositionMode_HardLight;
    case CanvasBlendMode::difference:
      return QPainter::CompositionMode_Difference;
    case CanvasBlendMode::exclusion:
      return QPainter::CompositionMode_Exclusion;
    default:
      // Colour dodge, colour burn and soft light follow an older draft in QPainter; the
      // non-separable blends have no QPainter mode at all.
      return std::nullopt;
  }
}

}  // namespace orv
