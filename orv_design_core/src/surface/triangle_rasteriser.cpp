#include "orv_design_core/src/surface/triangle_rasteriser.h"

#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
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

[[gnu::always_inline]] inline uint32_t lerpPixel(uint32_t a, uint32_t b, uint32_t c, uint32_t d, float fx,
                                                 float fy) {
  // Four equal texels: every channel's weighted sum stays within a few float steps of the
  // texel's own value, so it rounds back to it.
  if (a == b && a == c && a == d) return a;
#ifdef ORV_RASTER_SSE2
  // The same float steps as below, four channels at once.
  const __m128 gx = _mm_set1_ps(1 - fx), wx = _mm_set1_ps(fx);
  const __m128 top = _mm_add_ps(_mm_mul_ps(lanes(a), gx), _mm_mul_ps(lanes(b), wx));
  const __m128 bottom = _mm_add_ps(_mm_mul_ps(lanes(c), gx), _mm_mul_ps(lanes(d), wx));
  return rounded(_mm_add_ps(_mm_mul_ps(top, _mm_set1_ps(1 - fy)), _mm_mul_ps(bottom, _mm_set1_ps(fy))));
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
// lie inside it: the crossing is widened far past the rounding of the exact test, which still
// decides every pixel of the narrowed span.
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
    const double margin = 2 + 1e-9 * (std::abs(across) + std::abs(ax) + widest);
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
#ifdef ORV_RASTER_SSE2
  const __m128d uvLanes[3] = {_mm_set_pd(uv[0].y(), uv[0].x()), _mm_set_pd(uv[1].y(), uv[1].x()),
                              _mm_set_pd(uv[2].y(), uv[2].x())};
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
    const EdgeRow e0(p[1], p[2], py), e1(p[2], p[0], py), e2(p[0], p[1], py);
    for (int x = first; x <= last; ++x) {
      const double px = x + 0.5;
      const double w0 = e0.at(px);
      if (!(w0 > 0 || (w0 == 0 && topLeft[0]))) continue;
      const double w1 = e1.at(px);
      if (!(w1 > 0 || (w1 == 0 && topLeft[1]))) continue;
      const double w2 = e2.at(px);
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
#ifdef ORV_RASTER_SSE2
      // The first two weights' divisions in two lanes at once: the same IEEE divisions.
      alignas(16) double b01[2];
      _mm_store_pd(b01, _mm_div_pd(_mm_set_pd(w1, w0), _mm_set1_pd(area)));
      const double b0 = b01[0], b1 = b01[1], b2 = w2 / area;
#else
      const double b0 = w0 / area, b1 = w1 / area, b2 = w2 / area;
#endif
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
#ifdef ORV_RASTER_SSE2
        // u and v in two lanes: per lane the same products and sums in the same order.
        alignas(16) double t[2];
        _mm_store_pd(t, _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(b0), uvLanes[0]),
                                              _mm_mul_pd(_mm_set1_pd(b1), uvLanes[1])),
                                   _mm_mul_pd(_mm_set1_pd(b2), uvLanes[2])));
        const double u = t[0], v = t[1];
#else
        const double u = b0 * uv[0].x() + b1 * uv[1].x() + b2 * uv[2].x();
        const double v = b0 * uv[0].y() + b1 * uv[1].y() + b2 * uv[2].y();
#endif
        s = sampled(*src.texture, u, v, src.bilinear, src.tileX, src.tileY);
        if (modulates) s = modulated(s, c);
      } else {
        s = src.coloured ? packed(c) : packed(col[0].c);
      }
      s = scaledPixel(s, src.opacity);
      // An opaque pixel replaces the target's and a clear one leaves it: neither reads it.
      const uint32_t alpha = s >> 24;
      if (alpha == 255) {
        row[x] = s;
      } else if (alpha != 0) {
        row[x] = compositePixel(CanvasBlendMode::srcOver, s, row[x]);
      }
    }
  }
}

// A mesh's triangle corners read out of its vertices and mapped to target pixels (false for
// one with an index outside the mesh), and later the attributes of the triangles drawn.
struct MeshReader {
  const CanvasVertices& mesh;
  const QTransform& toTarget;
  const TriangleSource& src;
  Colour4 plain;
  int n = 0;
  bool hasUv = false;

  bool read(int t, QPointF p[3]) const {
    const std::array<int, 3> idx = mesh.triangle(t);
    if (std::any_of(idx.begin(), idx.end(), [this](int i) { return i < 0 || i >= n; })) return false;
    for (int k = 0; k < 3; ++k) p[k] = toTarget.map(mesh.positions[idx[k]]);
    return true;
  }

  // The texture coordinates and colours of a triangle read() accepted.
  void attributes(int t, QPointF uv[3], Colour4 col[3]) const {
    const std::array<int, 3> idx = mesh.triangle(t);
    for (int k = 0; k < 3; ++k) {
      uv[k] = hasUv ? mesh.texCoords[idx[k]] : mesh.positions[idx[k]];
      col[k] = src.coloured ? premultiplied(mesh.colors[idx[k]]) : plain;
    }
  }
};

// Rows per band when a large draw is shared among workers.
constexpr int kBandRows = 16;
// Triangles per run when the corners of a large mesh are found by workers.
constexpr int kRunTriangles = 16384;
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

// Draws (or clears) the mesh's triangles into target: a large draw is shared among workers
// by bands of rows.
void rasteriseMesh(uchar* bits, qsizetype bytesPerLine, const QRect& targetRect, const QTransform& toTarget,
                   const CanvasVertices& mesh, const TriangleSource& src, QRect clip, uint32_t plainArgb) {
  clip = clip.isEmpty() ? targetRect : clip.intersected(targetRect);
  const int n = static_cast<int>(mesh.positions.size());
  const bool hasUv = mesh.texCoords.size() >= mesh.positions.size();
  const MeshReader meshReader{mesh, toTarget, src, premultiplied(plainArgb | 0xFF000000u), n, hasUv};
  const int triangles = mesh.triangleCount();
  // Each triangle's corners mapped once, though a triangle across bands is drawn in each.
  std::vector<std::array<QPointF, 3>> corners(std::size_t(std::max(triangles, 0)));
  const auto draw = [&](int t, const QRect& rows) {
    QPointF p[3], uv[3];
    Colour4 col[3];
    std::copy(corners[std::size_t(t)].begin(), corners[std::size_t(t)].end(), p);
    meshReader.attributes(t, uv, col);
    rasteriseTriangle(bits, bytesPerLine, rows, p, uv, col, src);
  };
  // A large draw is shared among workers by bands of rows. Each band draws the triangles that
  // reach it in the mesh's order, so every pixel sees the same draws in the same order.
  const int bandCount = (clip.height() + kBandRows - 1) / kBandRows;
  std::vector<std::pair<int, int>> reaches(std::size_t(std::max(triangles, 0)), {0, -1});
  // The corners and reaches of a large mesh are found by workers, a run of triangles each, and
  // each run lists its triangles by band: a band then walks the runs in order.
  const int runCount = std::max(1, (triangles + kRunTriangles - 1) / kRunTriangles);
  std::vector<double> runPixels(std::size_t(runCount), 0);
  std::vector<std::vector<std::vector<int>>> runBands(static_cast<std::size_t>(runCount));
  const auto measure = [&](int r) {
    std::vector<std::vector<int>>& lists = runBands[std::size_t(r)];
    lists.resize(std::size_t(std::max(bandCount, 0)));
    double sum = 0;
    for (int t = r * kRunTriangles, end = std::min(triangles, (r + 1) * kRunTriangles); t < end; ++t) {
      QPointF p[3];
      auto& [first, last] = reaches[std::size_t(t)];
      if (!meshReader.read(t, p) || !bandsOf(p, clip, first, last)) continue;
      std::copy(p, p + 3, corners[std::size_t(t)].begin());
      const double width =
          std::max({p[0].x(), p[1].x(), p[2].x()}) - std::min({p[0].x(), p[1].x(), p[2].x()});
      sum += std::min(width + 1, double(clip.width())) * double(last - first + 1) * kBandRows;
      for (int b = first; b <= last; ++b) lists[std::size_t(b)].push_back(t);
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
  const double pixels = std::accumulate(runPixels.begin(), runPixels.end(), 0.0);
  if (!(pixels >= kSharedFrom) || bandCount < 2) {
    for (int t = 0; t < triangles; ++t)
      if (reaches[std::size_t(t)].first <= reaches[std::size_t(t)].second) draw(t, clip);
    return;
  }
  std::vector<int> busy;
  for (int b = 0; b < bandCount; ++b)
    if (std::any_of(runBands.begin(), runBands.end(),
                    [b](const auto& lists) { return !lists[std::size_t(b)].empty(); }))
      busy.push_back(b);
  QtConcurrent::blockingMap(busy, [&](int b) {
    const int top = clip.top() + b * kBandRows;
    const QRect rows(clip.left(), top, clip.width(), std::min(kBandRows, clip.bottom() + 1 - top));
    for (const auto& lists : runBands)
      for (const int t : lists[std::size_t(b)]) draw(t, rows);
  });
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
