#include "orv_design_core/src/surface/triangle_rasteriser.h"

#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "orv_design_core/src/surface/pixel_compositor.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORV_RASTER_SSE2 1
#endif

namespace orv {

namespace {

// A texel index on one axis by the tile mode; -1 for a decal's outside.
int tiled(int i, int size, CanvasTileMode mode) {
  switch (mode) {
    case CanvasTileMode::decal:
      return i < 0 || i >= size ? -1 : i;
    case CanvasTileMode::repeat: {
      const int m = i % size;
      return m < 0 ? m + size : m;
    }
    case CanvasTileMode::clamp:
      break;
  }
  return std::clamp(i, 0, size - 1);
}

// A texture's pixels read without going through QImage for every texel.
struct TexelReader {
  const uchar* bits = nullptr;
  qsizetype bytesPerLine = 0;
  int width = 0;
  int height = 0;

  explicit TexelReader(const QImage& t)
      : bits(t.constBits()), bytesPerLine(t.bytesPerLine()), width(t.width()), height(t.height()) {}

  uint32_t at(int x, int y) const { return reinterpret_cast<const uint32_t*>(bits + y * bytesPerLine)[x]; }

  uint32_t texel(int x, int y, CanvasTileMode tileX, CanvasTileMode tileY) const {
    x = tiled(x, width, tileX);
    y = tiled(y, height, tileY);
    if (x < 0 || y < 0) return 0;
    return at(x, y);
  }
};

// A coordinate brought near the texture first, so a far one cannot overflow an int.
double near(double c, int size, CanvasTileMode mode) {
  if (mode == CanvasTileMode::repeat) return c - size * std::floor(c / size);
  return std::clamp(c, -2.0, size + 2.0);
}

#ifdef ORV_RASTER_SSE2
// Four premultiplied channels spread to floats, blue first (the pixel's byte order).
__m128 lanes(uint32_t p) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p)), zero), zero));
}

// Each lane plus a half, held within 0..255 and truncated: the channels packed back.
uint32_t rounded(__m128 v) {
  v = _mm_min_ps(_mm_max_ps(_mm_add_ps(v, _mm_set1_ps(0.5f)), _mm_setzero_ps()), _mm_set1_ps(255.0f));
  const __m128i w = _mm_packs_epi32(_mm_cvttps_epi32(v), _mm_setzero_si128());
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
}
#endif

#ifdef ORV_RASTER_SSE2
// Four texels spread to lanes blended at (fx, fy): per channel top = a (1 - fx) + b fx,
// bottom = c (1 - fx) + d fx, then top (1 - fy) + bottom fy, rounded.
[[gnu::always_inline]] inline uint32_t blendedLanes(const __m128 t[4], float fx, float fy) {
  const __m128 gx = _mm_set1_ps(1 - fx), wx = _mm_set1_ps(fx);
  const __m128 top = _mm_add_ps(_mm_mul_ps(t[0], gx), _mm_mul_ps(t[1], wx));
  const __m128 bottom = _mm_add_ps(_mm_mul_ps(t[2], gx), _mm_mul_ps(t[3], wx));
  return rounded(_mm_add_ps(_mm_mul_ps(top, _mm_set1_ps(1 - fy)), _mm_mul_ps(bottom, _mm_set1_ps(fy))));
}
#endif

[[gnu::always_inline]] inline uint32_t lerpPixel(uint32_t a, uint32_t b, uint32_t c, uint32_t d, float fx,
                                                 float fy) {
  // Four equal texels: every channel's weighted sum stays within a few float steps of the
  // texel's own value, so it rounds back to it.
  if (a == b && a == c && a == d) return a;
#ifdef ORV_RASTER_SSE2
  // The same float steps as below, four channels at once.
  const __m128 t[4] = {lanes(a), lanes(b), lanes(c), lanes(d)};
  return blendedLanes(t, fx, fy);
#else
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float top = float((a >> shift) & 0xff) * (1 - fx) + float((b >> shift) & 0xff) * fx;
    const float bottom = float((c >> shift) & 0xff) * (1 - fx) + float((d >> shift) & 0xff) * fx;
    const float v = top * (1 - fy) + bottom * fy;
    out |= static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)) << shift;
  }
  return out;
#endif
}

[[gnu::always_inline]] inline uint32_t sampled(const TexelReader& t, double u, double v, bool bilinear,
                                               CanvasTileMode tileX, CanvasTileMode tileY) {
  if (!std::isfinite(u) || !std::isfinite(v)) return 0;
  u = near(u, t.width, tileX);
  v = near(v, t.height, tileY);
  if (!bilinear) {
    return t.texel(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), tileX, tileY);
  }
  const double fu = u - 0.5, fv = v - 0.5;
  const double bx = std::floor(fu), by = std::floor(fv);
  const int ix = static_cast<int>(bx), iy = static_cast<int>(by);
  const float fx = float(fu - bx), fy = float(fv - by);
  // Inside the texture every tile mode reads the texel itself.
  if (ix >= 0 && iy >= 0 && ix + 1 < t.width && iy + 1 < t.height) {
    return lerpPixel(t.at(ix, iy), t.at(ix + 1, iy), t.at(ix, iy + 1), t.at(ix + 1, iy + 1), fx, fy);
  }
  return lerpPixel(t.texel(ix, iy, tileX, tileY), t.texel(ix + 1, iy, tileX, tileY),
                   t.texel(ix, iy + 1, tileX, tileY), t.texel(ix + 1, iy + 1, tileX, tileY), fx, fy);
}

#ifdef ORV_RASTER_SSE2
// The four texels under the last smooth read, spread to lanes: neighbouring pixels of a
// magnified texture read the same four, so they are fetched and spread once for them all.
struct TexelQuad {
  int ix = std::numeric_limits<int>::min();
  int iy = std::numeric_limits<int>::min();
  bool equal = false;  // four equal texels: that texel is the read
  uint32_t first = 0;
  __m128 lanes4[4];

  void fetch(const TexelReader& t, int x, int y, CanvasTileMode tileX, CanvasTileMode tileY) {
    ix = x;
    iy = y;
    uint32_t q[4];
    // Inside the texture every tile mode reads the texel itself.
    if (x >= 0 && y >= 0 && x + 1 < t.width && y + 1 < t.height) {
      q[0] = t.at(x, y);
      q[1] = t.at(x + 1, y);
      q[2] = t.at(x, y + 1);
      q[3] = t.at(x + 1, y + 1);
    } else {
      q[0] = t.texel(x, y, tileX, tileY);
      q[1] = t.texel(x + 1, y, tileX, tileY);
      q[2] = t.texel(x, y + 1, tileX, tileY);
      q[3] = t.texel(x + 1, y + 1, tileX, tileY);
    }
    first = q[0];
    equal = q[0] == q[1] && q[0] == q[2] && q[0] == q[3];
    for (int k = 0; k < 4; ++k) lanes4[k] = lanes(q[k]);
  }
};

// Two smooth reads at once, one per lane, for a texture that is not repeated (a repeat goes
// through sampled()): the same steps as sampled() takes for each, to the bit. Only the lanes
// set in `which` are read.
[[gnu::always_inline]] inline void sampledTwice(const TexelReader& t, __m128d u, __m128d v,
                                                CanvasTileMode tileX, CanvasTileMode tileY, TexelQuad& quad,
                                                int which, uint32_t out[2]) {
  const __m128d zero = _mm_setzero_pd(), half = _mm_set1_pd(0.5), one = _mm_set1_pd(1.0);
  // Finite: x - x is 0, not a NaN.
  const int finite =
      _mm_movemask_pd(_mm_and_pd(_mm_cmpeq_pd(_mm_sub_pd(u, u), zero), _mm_cmpeq_pd(_mm_sub_pd(v, v), zero)));
  // near(): std::clamp to [-2, size + 2], which for a finite value is max then min.
  u = _mm_min_pd(_mm_max_pd(u, _mm_set1_pd(-2.0)), _mm_set1_pd(t.width + 2.0));
  v = _mm_min_pd(_mm_max_pd(v, _mm_set1_pd(-2.0)), _mm_set1_pd(t.height + 2.0));
  const __m128d fu = _mm_sub_pd(u, half), fv = _mm_sub_pd(v, half);
  // floor() of values well within an int: truncated, less one where that rose above.
  const __m128i tu = _mm_cvttpd_epi32(fu), tv = _mm_cvttpd_epi32(fv);
  __m128d bx = _mm_cvtepi32_pd(tu), by = _mm_cvtepi32_pd(tv);
  bx = _mm_sub_pd(bx, _mm_and_pd(_mm_cmpgt_pd(bx, fu), one));
  by = _mm_sub_pd(by, _mm_and_pd(_mm_cmpgt_pd(by, fv), one));
  alignas(16) int ix[4], iy[4];
  alignas(16) float fx[4], fy[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(ix), _mm_cvttpd_epi32(bx));
  _mm_store_si128(reinterpret_cast<__m128i*>(iy), _mm_cvttpd_epi32(by));
  _mm_store_ps(fx, _mm_cvtpd_ps(_mm_sub_pd(fu, bx)));
  _mm_store_ps(fy, _mm_cvtpd_ps(_mm_sub_pd(fv, by)));
  for (int k = 0; k < 2; ++k) {
    if (!(which & (1 << k))) continue;
    if (!(finite & (1 << k))) {
      out[k] = 0;
      continue;
    }
    if (ix[k] != quad.ix || iy[k] != quad.iy) quad.fetch(t, ix[k], iy[k], tileX, tileY);
    out[k] = quad.equal ? quad.first : blendedLanes(quad.lanes4, fx[k], fy[k]);
  }
}
#endif

uint32_t scaledPixel(uint32_t p, float opacity) {
  if (opacity >= 1.0f) return p;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    out |= static_cast<uint32_t>(float((p >> shift) & 0xff) * opacity + 0.5f) << shift;
  }
  return out;
}

// Premultiplied channels, 0..255, in the order a, r, g, b.
struct Colour4 {
  float c[4] = {0, 0, 0, 0};
};

Colour4 premultiplied(uint32_t argb) {
  const float a = float(argb >> 24);
  Colour4 out;
  // Opaque: each channel times 255 is exact, and so is its division by 255 back to it.
  if (argb >> 24 == 255) {
    out.c[0] = 255;
    out.c[1] = float((argb >> 16) & 0xff);
    out.c[2] = float((argb >> 8) & 0xff);
    out.c[3] = float(argb & 0xff);
    return out;
  }
  out.c[0] = a;
  out.c[1] = float((argb >> 16) & 0xff) * a / 255.0f;
  out.c[2] = float((argb >> 8) & 0xff) * a / 255.0f;
  out.c[3] = float(argb & 0xff) * a / 255.0f;
  return out;
}

uint32_t packed(const float c[4]) {
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k)
    out |= static_cast<uint32_t>(std::clamp(c[k] + 0.5f, 0.0f, 255.0f)) << (24 - 8 * k);
  return out;
}

uint32_t modulated(uint32_t texelPixel, const float c[4]) {
#ifdef ORV_RASTER_SSE2
  // c runs alpha first, the lanes blue first.
  const __m128 k = _mm_setr_ps(c[3], c[2], c[1], c[0]);
  return rounded(_mm_div_ps(_mm_mul_ps(lanes(texelPixel), k), _mm_set1_ps(255.0f)));
#else
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const float t = float((texelPixel >> (24 - 8 * k)) & 0xff);
    out |= static_cast<uint32_t>(std::clamp(t * c[k] / 255.0f + 0.5f, 0.0f, 255.0f)) << (24 - 8 * k);
  }
  return out;
#endif
}

double edge(QPointF a, QPointF b, double px, double py) {
  return (b.x() - a.x()) * (py - a.y()) - (b.y() - a.y()) * (px - a.x());
}

// edge() along one pixel row.
struct EdgeRow {
  double across, dy, ax;
  EdgeRow(QPointF a, QPointF b, double py)
      : across((b.x() - a.x()) * (py - a.y())), dy(b.y() - a.y()), ax(a.x()) {}
  double at(double px) const { return across - dy * (px - ax); }
};

// Where the line of edge a→b crosses each pixel row, to narrow a row to the columns that may
// lie inside it: the crossing is widened by a 64th of a pixel and by a billionth of the
// magnitudes in play, a million times the rounding of the exact test, which still decides
// every pixel of the narrowed span (a wider margin only tests more pixels that lie outside).
struct EdgeSpan {
  double ax = 0, ay = 0, slope = 0;
  bool bounds = false;  // false: a level (or broken) edge narrows no row
  bool right = false;   // inside lies left of the crossing

  EdgeSpan(QPointF a, QPointF b) : ax(a.x()), ay(a.y()) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    slope = dx / dy;
    bounds = dy != 0 && std::isfinite(slope) && std::isfinite(ax) && std::isfinite(ay);
    right = dy > 0;
  }

  // Narrows [lo, hi] (row py's columns) to the columns that may lie inside; widest is the
  // row's column farthest from the edge's start.
  void narrow(double py, double widest, double& lo, double& hi) const {
    if (!bounds) return;
    const double across = slope * (py - ay);
    const double margin = 1.0 / 64 + 1e-9 * (std::abs(across) + std::abs(ax) + widest);
    const double crossing = ax + across;
    if (!std::isfinite(crossing) || !std::isfinite(margin)) return;
    // Inside means dy * (px - ax) <= dx * (py - ay), px = x + 0.5.
    if (right) {
      hi = std::min(hi, crossing + margin - 0.5);
    } else {
      lo = std::max(lo, crossing - margin - 0.5);
    }
  }
};

// Top-left rule for a counter-clockwise (in y-down pixels: positive area) triangle.
bool isTopLeft(QPointF a, QPointF b) {
  const double dy = b.y() - a.y(), dx = b.x() - a.x();
  return (dy == 0 && dx < 0) || dy > 0;
}

struct TriangleSource {
  const TexelReader* texture = nullptr;  // null: colours only
  bool bilinear = false;
  CanvasTileMode tileX = CanvasTileMode::clamp;
  CanvasTileMode tileY = CanvasTileMode::clamp;
  bool coloured = false;
  float opacity = 1;
  bool erase = false;  // every inside pixel made clear
  // Set when an inside pixel is not clear; nothing is drawn then.
  std::atomic<bool>* covers = nullptr;
};

void rasteriseTriangle(uchar* bits, qsizetype bytesPerLine, const QRect& clip, QPointF p[3], QPointF uv[3],
                       Colour4 col[3], const TriangleSource& src) {
  if (src.covers && src.covers->load(std::memory_order_relaxed)) return;
  double area = edge(p[0], p[1], p[2].x(), p[2].y());
  if (!std::isfinite(area) || area == 0) return;
  if (area < 0) {
    std::swap(p[1], p[2]);
    std::swap(uv[1], uv[2]);
    std::swap(col[1], col[2]);
    area = -area;
  }
  const double minX = std::min({p[0].x(), p[1].x(), p[2].x()});
  const double maxX = std::max({p[0].x(), p[1].x(), p[2].x()});
  const double minY = std::min({p[0].y(), p[1].y(), p[2].y()});
  const double maxY = std::max({p[0].y(), p[1].y(), p[2].y()});
  const int x0 = std::max(clip.left(), static_cast<int>(std::floor(std::max(minX, double(clip.left())))));
  const int x1 = std::min(clip.right(), static_cast<int>(std::ceil(std::min(maxX, double(clip.right())))));
  const int y0 = std::max(clip.top(), static_cast<int>(std::floor(std::max(minY, double(clip.top())))));
  const int y1 = std::min(clip.bottom(), static_cast<int>(std::ceil(std::min(maxY, double(clip.bottom())))));
  if (x0 > x1 || y0 > y1) return;
  // Edge i lies opposite vertex i.
  const bool topLeft[3] = {isTopLeft(p[1], p[2]), isTopLeft(p[2], p[0]), isTopLeft(p[0], p[1])};
  const EdgeSpan spans[3] = {EdgeSpan(p[1], p[2]), EdgeSpan(p[2], p[0]), EdgeSpan(p[0], p[1])};
  double widest[3];
  for (int i = 0; i < 3; ++i) widest[i] = std::max(std::abs(x0 - spans[i].ax), std::abs(x1 - spans[i].ax));
  // Three equal colours interpolate back to themselves (the weights sum to 1 within a few
  // double steps, far below a float step), and opaque white modulates nothing.
  const bool oneColour = src.coloured && std::equal(col[0].c, col[0].c + 4, col[1].c) &&
                         std::equal(col[0].c, col[0].c + 4, col[2].c);
  const bool modulates = src.coloured && !(oneColour && std::all_of(col[0].c, col[0].c + 4,
                                                                    [](float v) { return v == 255.0f; }));
  // One covered pixel laid from its weights (and, with a texture, its texel).
  const auto lay = [&](uint32_t& pixel, double b0, double b1, double b2, uint32_t texel) {
    float c[4];
    if (oneColour) {
      std::copy(col[0].c, col[0].c + 4, c);
    } else if (src.coloured) {
      for (int k = 0; k < 4; ++k) {
        c[k] = float(b0 * col[0].c[k] + b1 * col[1].c[k] + b2 * col[2].c[k]);
      }
    }
    uint32_t s;
    if (src.texture) {
      s = modulates ? modulated(texel, c) : texel;
    } else {
      s = src.coloured ? packed(c) : packed(col[0].c);
    }
    s = scaledPixel(s, src.opacity);
    // An opaque pixel replaces the target's and a clear one leaves it: neither reads it.
    const uint32_t alpha = s >> 24;
    if (alpha == 255) {
      pixel = s;
    } else if (alpha != 0) {
      pixel = compositePixel(CanvasBlendMode::srcOver, s, pixel);
    }
  };
#ifdef ORV_RASTER_SSE2
  // Two pixels of a row at a time, one per lane: each lane takes the same IEEE operations in
  // the same order as one pixel alone would, so the weights, the coverage and the texture
  // coordinates are the same to the bit.
  const __m128d zero = _mm_setzero_pd();
  const __m128d areaLanes = _mm_set1_pd(area);
  const __m128d centres = _mm_setr_pd(0.5, 1.5);
  const __m128d both = _mm_castsi128_pd(_mm_set1_epi32(-1));
  const __m128d firstOnly = _mm_castsi128_pd(_mm_set_epi64x(0, -1));
  __m128d topLeftLanes[3];
  for (int i = 0; i < 3; ++i) topLeftLanes[i] = topLeft[i] ? both : zero;
  const __m128d uLanes[3] = {_mm_set1_pd(uv[0].x()), _mm_set1_pd(uv[1].x()), _mm_set1_pd(uv[2].x())};
  const __m128d vLanes[3] = {_mm_set1_pd(uv[0].y()), _mm_set1_pd(uv[1].y()), _mm_set1_pd(uv[2].y())};
  // Smooth reads of a texture that is not repeated go two at a time.
  const bool pairedReads = src.texture && src.bilinear && src.tileX != CanvasTileMode::repeat &&
                           src.tileY != CanvasTileMode::repeat;
  TexelQuad quad;
#endif
  for (int y = y0; y <= y1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bits + y * bytesPerLine);
    const double py = y + 0.5;
    double lo = x0, hi = x1;
    for (int i = 0; i < 3; ++i) spans[i].narrow(py, widest[i], lo, hi);
    if (!(lo <= hi)) continue;
    // lo and hi lie within [x0, x1]: columns from floor(lo) to floor(hi) hold every inside pixel.
    const int first = static_cast<int>(std::floor(lo)), last = static_cast<int>(std::floor(hi));
    // edge(a, b, px, py) with its row's half taken once: the same operations in the same order.
    const EdgeRow e[3] = {EdgeRow(p[1], p[2], py), EdgeRow(p[2], p[0], py), EdgeRow(p[0], p[1], py)};
#ifdef ORV_RASTER_SSE2
    __m128d across[3], dy[3], ax[3];
    for (int i = 0; i < 3; ++i) {
      across[i] = _mm_set1_pd(e[i].across);
      dy[i] = _mm_set1_pd(e[i].dy);
      ax[i] = _mm_set1_pd(e[i].ax);
    }
    for (int x = first; x <= last; x += 2) {
      // Pixel centres x + 0.5 and x + 1.5: exact, as x + 1 + 0.5 is.
      const __m128d px = _mm_add_pd(_mm_set1_pd(double(x)), centres);
      __m128d w[3];
      __m128d inside = x < last ? both : firstOnly;
      for (int i = 0; i < 3; ++i) {
        w[i] = _mm_sub_pd(across[i], _mm_mul_pd(dy[i], _mm_sub_pd(px, ax[i])));
        const __m128d in =
            _mm_or_pd(_mm_cmpgt_pd(w[i], zero), _mm_and_pd(_mm_cmpeq_pd(w[i], zero), topLeftLanes[i]));
        inside = _mm_and_pd(inside, in);
      }
      const int lanes = _mm_movemask_pd(inside);
      if (lanes == 0) continue;
      if (src.covers) {
        if (((lanes & 1) && row[x] != 0) || ((lanes & 2) && row[x + 1] != 0)) {
          src.covers->store(true, std::memory_order_relaxed);
          return;
        }
        continue;
      }
      if (src.erase) {
        if (lanes & 1) row[x] = 0;
        if (lanes & 2) row[x + 1] = 0;
        continue;
      }
      alignas(16) double b[3][2];
      __m128d bl[3];
      for (int i = 0; i < 3; ++i) {
        bl[i] = _mm_div_pd(w[i], areaLanes);
        _mm_store_pd(b[i], bl[i]);
      }
      uint32_t texels[2] = {0, 0};
      if (src.texture) {
        // u = b0 u0 + b1 u1 + b2 u2, summed left to right, and v alike.
        const __m128d u = _mm_add_pd(_mm_add_pd(_mm_mul_pd(bl[0], uLanes[0]), _mm_mul_pd(bl[1], uLanes[1])),
                                     _mm_mul_pd(bl[2], uLanes[2]));
        const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(bl[0], vLanes[0]), _mm_mul_pd(bl[1], vLanes[1])),
                                     _mm_mul_pd(bl[2], vLanes[2]));
        if (pairedReads) {
          sampledTwice(*src.texture, u, v, src.tileX, src.tileY, quad, lanes, texels);
        } else {
          alignas(16) double us[2], vs[2];
          _mm_store_pd(us, u);
          _mm_store_pd(vs, v);
          for (int k = 0; k < 2; ++k)
            if (lanes & (1 << k))
              texels[k] = sampled(*src.texture, us[k], vs[k], src.bilinear, src.tileX, src.tileY);
        }
      }
      for (int k = 0; k < 2; ++k)
        if (lanes & (1 << k)) lay(row[x + k], b[0][k], b[1][k], b[2][k], texels[k]);
    }
#else
    for (int x = first; x <= last; ++x) {
      const double px = x + 0.5;
      const double w0 = e[0].at(px);
      if (!(w0 > 0 || (w0 == 0 && topLeft[0]))) continue;
      const double w1 = e[1].at(px);
      if (!(w1 > 0 || (w1 == 0 && topLeft[1]))) continue;
      const double w2 = e[2].at(px);
      if (!(w2 > 0 || (w2 == 0 && topLeft[2]))) continue;
      if (src.covers) {
        if (row[x] != 0) {
          src.covers->store(true, std::memory_order_relaxed);
          return;
        }
        continue;
      }
      if (src.erase) {
        row[x] = 0;
        continue;
      }
      const double b0 = w0 / area, b1 = w1 / area, b2 = w2 / area;
      uint32_t texel = 0;
      if (src.texture) {
        const double u = b0 * uv[0].x() + b1 * uv[1].x() + b2 * uv[2].x();
        const double v = b0 * uv[0].y() + b1 * uv[1].y() + b2 * uv[2].y();
        texel = sampled(*src.texture, u, v, src.bilinear, src.tileX, src.tileY);
      }
      lay(row[x], b0, b1, b2, texel);
    }
#endif
  }
}

// A triangle as a band draws it: its corners in target pixels, its texture coordinates (or
// mesh positions) and straight colours, held together so that a band reads its triangles one
// after another instead of from all over the mesh.
struct BandTriangle {
  QPointF p[3];
  QPointF uv[3];
  uint32_t argb[3] = {};
};

// A mesh's triangle corners read out of its vertices and mapped to target pixels (false for
// one with an index outside the mesh), and the attributes of the triangles drawn.
struct MeshReader {
  const CanvasVertices& mesh;
  const QTransform& toTarget;
  const TriangleSource& src;
  Colour4 plain;
  int n = 0;
  bool hasUv = false;
  QTransform::TransformationType type = toTarget.type();

  // idx receives the triangle's vertex indices.
  bool read(int t, QPointF p[3], std::array<int, 3>& idx) const {
    idx = mesh.triangle(t);
    if (std::any_of(idx.begin(), idx.end(), [this](int i) { return i < 0 || i >= n; })) return false;
    for (int k = 0; k < 3; ++k) p[k] = mapped(mesh.positions[idx[k]]);
    return true;
  }

  // What toTarget.map() answers, without its call for no transform or a shift alone.
  QPointF mapped(const QPointF& q) const {
    switch (type) {
      case QTransform::TxNone:
        return q;
      case QTransform::TxTranslate:
        return QPointF(q.x() + toTarget.dx(), q.y() + toTarget.dy());
      default:
        return toTarget.map(q);
    }
  }

  // The texture coordinates and colours of a triangle read() accepted, by its indices.
  void attributes(const std::array<int, 3>& idx, BandTriangle& tri) const {
    for (int k = 0; k < 3; ++k) {
      tri.uv[k] = hasUv ? mesh.texCoords[idx[k]] : mesh.positions[idx[k]];
      tri.argb[k] = src.coloured ? mesh.colors[idx[k]] : 0;
    }
  }
};

// Rows per band when a draw is shared among workers.
constexpr int kBandRows = 16;
// Triangles per run when the corners of a large mesh are found by workers.
constexpr int kRunTriangles = 4096;
// Below this many pixels of triangle bounds a draw stays on the calling thread.
constexpr double kSharedFrom = 128.0 * 128.0;

// The first and last band of rows a triangle's pixels may reach, or false when it reaches none.
bool bandsOf(const QPointF p[3], const QRect& clip, int& first, int& last) {
  const double minY = std::min({p[0].y(), p[1].y(), p[2].y()});
  const double maxY = std::max({p[0].y(), p[1].y(), p[2].y()});
  if (!std::isfinite(minY) || !std::isfinite(maxY)) return false;
  const int y0 = std::max(clip.top(), static_cast<int>(std::floor(std::max(minY, double(clip.top())))));
  const int y1 = std::min(clip.bottom(), static_cast<int>(std::ceil(std::min(maxY, double(clip.bottom())))));
  if (y0 > y1) return false;
  first = (y0 - clip.top()) / kBandRows;
  last = (y1 - clip.top()) / kBandRows;
  return true;
}

// Draws (or clears) the mesh's triangles into target by bands of rows, shared among workers
// when the draw is large. Each band draws the triangles that reach it in the mesh's order, so
// every pixel sees the same draws in the same order whichever band draws it and when.
void rasteriseMesh(uchar* bits, qsizetype bytesPerLine, const QRect& targetRect, const QTransform& toTarget,
                   const CanvasVertices& mesh, const TriangleSource& src, QRect clip, uint32_t plainArgb) {
  clip = clip.isEmpty() ? targetRect : clip.intersected(targetRect);
  const int n = static_cast<int>(mesh.positions.size());
  const bool hasUv = mesh.texCoords.size() >= mesh.positions.size();
  const MeshReader meshReader{mesh, toTarget, src, premultiplied(plainArgb | 0xFF000000u), n, hasUv};
  const bool drawsTexels = !src.erase && !src.covers;
  const int triangles = mesh.triangleCount();
  const int bandCount = std::max(0, (clip.height() + kBandRows - 1) / kBandRows);
  // The triangles of a large mesh are read by workers, a run of triangles each, and each run
  // lists its triangles by band: a band then walks the runs in order.
  const int runCount = std::max(1, (triangles + kRunTriangles - 1) / kRunTriangles);
  std::vector<double> runPixels(std::size_t(runCount), 0);
  std::vector<std::vector<std::vector<BandTriangle>>> runBands(static_cast<std::size_t>(runCount));
  const auto measure = [&](int r) {
    std::vector<std::vector<BandTriangle>>& lists = runBands[std::size_t(r)];
    lists.resize(std::size_t(bandCount));
    double sum = 0;
    for (int t = r * kRunTriangles, end = std::min(triangles, (r + 1) * kRunTriangles); t < end; ++t) {
      BandTriangle tri;
      int first = 0, last = -1;
      std::array<int, 3> idx;
      if (!meshReader.read(t, tri.p, idx) || !bandsOf(tri.p, clip, first, last)) continue;
      if (drawsTexels) meshReader.attributes(idx, tri);
      const QPointF* p = tri.p;
      const double width =
          std::max({p[0].x(), p[1].x(), p[2].x()}) - std::min({p[0].x(), p[1].x(), p[2].x()});
      sum += std::min(width + 1, double(clip.width())) * double(last - first + 1) * kBandRows;
      for (int b = first; b <= last; ++b) lists[std::size_t(b)].push_back(tri);
    }
    runPixels[std::size_t(r)] = sum;
  };
  if (runCount == 1) {
    measure(0);
  } else {
    std::vector<int> runs(static_cast<std::size_t>(runCount));
    std::iota(runs.begin(), runs.end(), 0);
    QtConcurrent::blockingMap(runs, measure);
  }
  const auto drawBand = [&](int b) {
    const int top = clip.top() + b * kBandRows;
    const QRect rows(clip.left(), top, clip.width(), std::min(kBandRows, clip.bottom() + 1 - top));
    for (const auto& lists : runBands)
      for (const BandTriangle& tri : lists[std::size_t(b)]) {
        QPointF p[3], uv[3];
        Colour4 col[3];
        for (int k = 0; k < 3; ++k) {
          p[k] = tri.p[k];
          uv[k] = tri.uv[k];
          col[k] = src.coloured ? premultiplied(tri.argb[k]) : meshReader.plain;
        }
        rasteriseTriangle(bits, bytesPerLine, rows, p, uv, col, src);
      }
  };
  std::vector<int> busy;
  for (int b = 0; b < bandCount; ++b)
    if (std::any_of(runBands.begin(), runBands.end(),
                    [b](const auto& lists) { return !lists[std::size_t(b)].empty(); }))
      busy.push_back(b);
  const double pixels = std::accumulate(runPixels.begin(), runPixels.end(), 0.0);
  if (!(pixels >= kSharedFrom) || busy.size() < 2) {
    for (const int b : busy) drawBand(b);
    return;
  }
  QtConcurrent::blockingMap(busy, drawBand);
}

}  // namespace

uint32_t sampleTexture(const QImage& texture, double u, double v, bool bilinear, CanvasTileMode tileX,
                       CanvasTileMode tileY) {
  if (texture.isNull()) return 0;
  return sampled(TexelReader(texture), u, v, bilinear, tileX, tileY);
}

bool drawsOnlyOpaquePixels(const CanvasVertices& mesh, const QImage& texture, float opacity) {
  if (!(opacity >= 1)) return false;
  // Opaque corner colours interpolate to an alpha that rounds back to 255 and modulate nothing
  // away; without them the plain colour is drawn opaque.
  const bool coloured = mesh.colors.size() >= mesh.positions.size();
  if (coloured &&
      std::any_of(mesh.colors.begin(), mesh.colors.end(), [](uint32_t c) { return c >> 24 != 255; }))
    return false;
  // Without a texture a mesh is drawn in its colours, or in the plain colour made opaque, and
  // one with texture coordinates is not drawn at all.
  if (texture.isNull()) return true;
  // A decal reads clear texels past the edges, and smooth sampling blends them in.
  if (mesh.tileX == CanvasTileMode::decal || mesh.tileY == CanvasTileMode::decal) return false;
  if (!texture.hasAlphaChannel()) return true;
  if (texture.format() != QImage::Format_ARGB32_Premultiplied && texture.format() != QImage::Format_ARGB32)
    return false;
  // Four opaque texels blend to an opaque one.
  const int width = texture.width(), height = texture.height();
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(texture.constScanLine(y));
    uint32_t all = 0xFF000000u;
    for (int x = 0; x < width; ++x) all &= row[x];
    if ((all >> 24) != 255) return false;
  }
  return true;
}

void rasteriseTexturedTriangles(QImage& target, const QTransform& toTarget, const CanvasVertices& mesh,
                                const QImage& texture, bool bilinear, float opacity, QRect clip,
                                uint32_t plainArgb) {
  if (target.isNull() || opacity <= 0 || (texture.isNull() && !mesh.texCoords.empty())) return;
  if (target.format() != QImage::Format_ARGB32_Premultiplied) return;
  QImage tex;
  if (!texture.isNull()) {
    tex = texture.format() == QImage::Format_ARGB32_Premultiplied
              ? texture
              : texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  const TexelReader reader(tex);
  TriangleSource src;
  src.texture = tex.isNull() ? nullptr : &reader;
  src.bilinear = bilinear;
  src.tileX = mesh.tileX;
  src.tileY = mesh.tileY;
  src.coloured = mesh.colors.size() >= mesh.positions.size();
  src.opacity = std::min(opacity, 1.0f);
  rasteriseMesh(target.bits(), target.bytesPerLine(), target.rect(), toTarget, mesh, src, clip, plainArgb);
}

void clearTriangles(QImage& target, const QTransform& toTarget, const CanvasVertices& mesh, QRect clip) {
  if (target.isNull() || target.format() != QImage::Format_ARGB32_Premultiplied) return;
  TriangleSource src;
  src.erase = true;
  rasteriseMesh(target.bits(), target.bytesPerLine(), target.rect(), toTarget, mesh, src, clip, 0xFF000000);
}

bool trianglesCoverOnlyClearPixels(const QImage& target, const QTransform& toTarget,
                                   const CanvasVertices& mesh, QRect clip) {
  if (target.isNull() || target.format() != QImage::Format_ARGB32_Premultiplied) return false;
  std::atomic<bool> covers = false;
  TriangleSource src;
  src.covers = &covers;
  // Read only: a probe never writes a pixel.
  rasteriseMesh(const_cast<uchar*>(target.constBits()), target.bytesPerLine(), target.rect(), toTarget, mesh,
                src, clip, 0xFF000000);
  return !covers.load();
}

}  // namespace orv
