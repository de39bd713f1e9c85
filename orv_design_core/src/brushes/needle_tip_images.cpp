#include "orv_design_core/src/brushes/needle_tip_images.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_design_core/src/brushes/needle_tip_raster.h"

namespace orv {
namespace {

struct AgedEntry {
  QImage source;  // keeps the cache key valid; dropped once nobody else holds the pixels
  std::unordered_map<int, QImage> aged;
};

std::unordered_map<qint64, AgedEntry>& agedCache() {
  static std::unordered_map<qint64, AgedEntry> cache;
  return cache;
}

// Sources that only the cache still holds are gone for their owners: release them.
void pruneAgedCache() {
  auto& cache = agedCache();
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->second.source.isDetached())
      it = cache.erase(it);
    else
      ++it;
  }
}

// Runs a one-dimensional filter over every row, then over every column, of a
// premultiplied ARGB32 image; filter(line, i) gives the new pixel i of a copied line.
template <typename Filter>
void separable(QImage& img, Filter filter) {
  const int w = img.width(), h = img.height();
  std::vector<quint32> line;
  for (bool horizontal : {true, false}) {
    const int outer = horizontal ? h : w, inner = horizontal ? w : h;
    line.resize(static_cast<size_t>(inner));
    for (int o = 0; o < outer; ++o) {
      auto at = [&](int i) -> quint32& {
        return reinterpret_cast<quint32*>(img.scanLine(horizontal ? o : i))[horizontal ? i : o];
      };
      for (int i = 0; i < inner; ++i) line[static_cast<size_t>(i)] = at(i);
      for (int i = 0; i < inner; ++i) at(i) = filter(line, i);
    }
  }
}

int channel(quint32 p, int ch) {
  return int((p >> (8 * ch)) & 0xFF);
}

void dilate(QImage& img, int radius) {
  if (radius <= 0) return;
  separable(img, [radius](const std::vector<quint32>& line, int i) {
    const int n = static_cast<int>(line.size());
    int best[4] = {0, 0, 0, 0};
    for (int k = std::max(0, i - radius); k <= std::min(n - 1, i + radius); ++k)
      for (int ch = 0; ch < 4; ++ch) best[ch] = std::max(best[ch], channel(line[static_cast<size_t>(k)], ch));
    return quint32(best[0]) | quint32(best[1]) << 8 | quint32(best[2]) << 16 | quint32(best[3]) << 24;
  });
}

// Gaussian blur with edge clamping.
void blur(QImage& img, double sigma) {
  if (!(sigma > 0.05)) return;
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<double> kernel(static_cast<size_t>(2 * radius + 1));
  double sum = 0;
  for (int k = -radius; k <= radius; ++k)
    sum += kernel[static_cast<size_t>(k + radius)] = std::exp(-k * k / (2 * sigma * sigma));
  for (double& k : kernel) k /= sum;
  separable(img, [&](const std::vector<quint32>& line, int i) {
    const int n = static_cast<int>(line.size());
    double acc[4] = {0, 0, 0, 0};
    for (int k = -radius; k <= radius; ++k) {
      const quint32 p = line[static_cast<size_t>(std::clamp(i + k, 0, n - 1))];
      for (int ch = 0; ch < 4; ++ch) acc[ch] += kernel[static_cast<size_t>(k + radius)] * channel(p, ch);
    }
    quint32 out = 0;
    for (int ch = 0; ch < 4; ++ch) out |= quint32(std::clamp(std::lround(acc[ch]), 0L, 255L)) << (8 * ch);
    return out;
  });
}

QImage renderAged(const QImage& tip, int G, int I) {
  const double s = G / 200.0;
  const double t = 1 / (s + 1);
  const int side = std::min(tip.width(), tip.height());
  const double u = s * t * 0.5 * side;
  QImage layer(tip.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = QSizeF(tip.size()) * t;
    const QPointF centre(tip.width() / 2.0, tip.height() / 2.0);
    p.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), tip);
  }
  dilate(layer, static_cast<int>(std::round(u)));
  blur(layer, 0.35 * u);
  const double layerAlpha = std::round(I / 100.0 * 255) / 255;
  QImage out(tip.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setOpacity(layerAlpha);
  p.drawImage(0, 0, layer);
  return out;
}

}  // namespace

QImage puntaDelMotore(const ImprontaAgo& impronta, double raggioPx) {
  // The radius in steps of 1/8 px; from 50 px the antialias width no longer changes.
  const double r = std::isfinite(raggioPx) ? std::clamp(raggioPx, 1.0, 50.0) : 1.0;
  const int passo = static_cast<int>(std::lround(r * 8));
  const double h = passo / 8.0;
  using Chiave = std::tuple<int, double, double, double, double, double, int>;
  static std::map<Chiave, QImage> cache;
  static qint64 byte = 0;
  const Chiave key{impronta.footprint,
                   impronta.needleCount,
                   impronta.clusterSpread,
                   impronta.dotMicro,
                   impronta.centerNeedle,
                   impronta.edgeFade,
                   passo};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const int side = h >= 50 ? 512 : std::clamp(4 * static_cast<int>(std::ceil(2 * h)), 16, 512);
  // Strokes come back to a few sizes: past the budget the rasters made so far are let go.
  if (byte + qint64(side) * side * 4 > kPunteVereBudgetByte) {
    cache.clear();
    byte = 0;
  }
  const QImage tip = tipImageFromRgba(pixelImprontaAgoGpu(side, impronta, aaGpu(h)), side);
  cache.emplace(key, tip);
  byte += tip.sizeInBytes();
  return tip;
}

QImage puntaAgoInvecchiata(const QImage& tip, double growth, double ink) {
  if (!(growth > 0.0025) || tip.isNull()) return tip;
  const int G = static_cast<int>(std::round(std::min(growth, 1e6) * 200));
  const int I = static_cast<int>(std::round((std::isnan(ink) ? 0.0 : std::clamp(ink, 0.0, 1.0)) * 100));
  const int key = G * 1000 + I;
  pruneAgedCache();
  auto& cache = agedCache();
  auto [it, fresh] = cache.try_emplace(tip.cacheKey());
  if (fresh) it->second.source = tip;
  if (auto hit = it->second.aged.find(key); hit != it->second.aged.end()) return hit->second;
  QImage aged = renderAged(tip, G, I);
  it->second.aged.emplace(key, aged);
  return aged;
}

quint32 pigmentoInvecchiato(quint32 argb, double years) {
  const double y = std::isnan(years) ? 0.0 : std::clamp(years, 0.0, 10.0) / 10;
  if (y <= 0) return argb;
  auto ch = [argb](int shift) { return ((argb >> shift) & 0xFF) / 255.0; };
  auto byte = [](double v) { return quint32(std::clamp(std::lround(v * 255), 0L, 255L)); };
  const double a = ch(24) * (1 - 0.22 * y);
  const double r = ch(16) + (0.22 - ch(16)) * 0.55 * y;
  const double g = ch(8) + (0.26 - ch(8)) * 0.55 * y;
  const double b = ch(0) + (0.34 - ch(0)) * 0.55 * y;
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

int agedTipCacheSources() {
  pruneAgedCache();
  return static_cast<int>(agedCache().size());
}

}  // namespace orv
