#include "orv_design_core/src/surface/blur_sprites.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace orv {

namespace {

// Box sizes whose three passes approximate a Gaussian of the given sigma.
std::array<int, 3> boxRadii(double sigma) {
  const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m =
      std::round((12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0));
  std::array<int, 3> radii{};
  for (int i = 0; i < 3; ++i) radii[i] = ((i < m ? lower : upper) - 1) / 2;
  return radii;
}

// One box pass over n pixels spaced by stride, through a scratch row.
void boxPass(uint32_t* data, int n, int stride, int radius, std::vector<uint32_t>& scratch) {
  if (radius <= 0 || n <= 0) return;
  scratch.resize(n);
  for (int i = 0; i < n; ++i) scratch[i] = data[i * stride];
  const int window = 2 * radius + 1;
  uint32_t sums[4] = {0, 0, 0, 0};
  auto at = [&](int i) -> uint32_t { return (i < 0 || i >= n) ? 0u : scratch[i]; };
  for (int i = -radius; i <= radius; ++i) {
    const uint32_t p = at(i);
    for (int c = 0; c < 4; ++c) sums[c] += (p >> (8 * c)) & 0xff;
  }
  for (int i = 0; i < n; ++i) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= ((sums[c] + window / 2) / window) << (8 * c);
    data[i * stride] = out;
    const uint32_t leaving = at(i - radius), entering = at(i + radius + 1);
    for (int c = 0; c < 4; ++c) sums[c] += ((entering >> (8 * c)) & 0xff) - ((leaving >> (8 * c)) & 0xff);
  }
}

std::map<std::pair<long, long>, QImage>& spriteCache() {
  static std::map<std::pair<long, long>, QImage> cache;
  return cache;
}

constexpr size_t kMaxSprites = 512;

}  // namespace

void gaussianBlur(QImage& image, double sigma) {
  gaussianBlur(image, sigma, image.rect());
}

void gaussianBlur(QImage& image, double sigma, const QRect& needed) {
  if (image.isNull() || !(sigma > 0.05) || !std::isfinite(sigma)) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
  }
  const std::array<int, 3> radii = boxRadii(sigma);
  // A pixel's blur reads at most the passes' radii summed away along each axis; a box pass
  // cut short inside the image is wrong only that near its cut, so beyond it all is exact.
  const int reach = radii[0] + radii[1] + radii[2];
  const QRect run = needed.adjusted(-reach, -reach, reach, reach).intersected(image.rect());
  if (run.isEmpty()) return;
  const int stride = static_cast<int>(image.bytesPerLine() / 4);
  auto* bits = reinterpret_cast<uint32_t*>(image.bits()) + run.y() * stride + run.x();
  std::vector<uint32_t> scratch;
  for (int radius : radii) {
    for (int y = 0; y < run.height(); ++y) boxPass(bits + y * stride, run.width(), 1, radius, scratch);
    for (int x = 0; x < run.width(); ++x) boxPass(bits + x, run.height(), stride, radius, scratch);
  }
}

QImage blurredDiscSprite(double radius, double sigma) {
  radius = std::isfinite(radius) ? std::clamp(radius, 0.0, 2048.0) : 0.0;
  sigma = std::isfinite(sigma) ? std::clamp(sigma, 0.0, 512.0) : 0.0;
  const std::pair<long, long> key{std::lround(10.0 * sigma), std::lround(4.0 * radius)};
  auto& cache = spriteCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const double r = key.second / 4.0;
  const double s = key.first / 10.0;
  const int half = static_cast<int>(std::ceil(r + 3.0 * s)) + 1;
  QImage sprite(2 * half, 2 * half, QImage::Format_ARGB32_Premultiplied);
  sprite.fill(Qt::transparent);
  {
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(half, half), r, r);
  }
  gaussianBlur(sprite, s);
  if (cache.size() >= kMaxSprites) cache.clear();
  cache.emplace(key, sprite);
  return sprite;
}

int blurredDiscSpriteCount() {
  return static_cast<int>(spriteCache().size());
}

}  // namespace orv
