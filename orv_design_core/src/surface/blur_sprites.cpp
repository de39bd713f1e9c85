#include "orv_design_core/src/surface/blur_sprites.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

// The four channels' sums over a box's window side by side in one word, 16 bits each:
// room for 8-bit channels over up to 256 pixels, and for one pixel more entering the
// window before one leaves it.
struct NarrowSums {
  static constexpr int kMostPixels = 256;
  uint64_t v = 0;
  static NarrowSums of(uint32_t pixel) {
    uint64_t s = pixel;
    s = (s | (s << 16)) & 0x0000FFFF0000FFFFull;
    s = (s | (s << 8)) & 0x00FF00FF00FF00FFull;
    return {s};
  }
  void take(NarrowSums entering, NarrowSums leaving) { v = v + entering.v - leaving.v; }
  uint32_t sum(int c) const { return static_cast<uint32_t>(v >> (16 * c)) & 0xFFFFu; }
};

// The same in 32 bits each, for wider windows.
struct WideSums {
  uint64_t low = 0;   // channels 0 and 1
  uint64_t high = 0;  // channels 2 and 3
  static WideSums of(uint32_t pixel) {
    return {(pixel & 0xFFu) | (uint64_t{pixel & 0xFF00u} << 24),
            ((pixel >> 16) & 0xFFu) | (uint64_t{pixel & 0xFF000000u} << 8)};
  }
  void take(WideSums entering, WideSums leaving) {
    low = low + entering.low - leaving.low;
    high = high + entering.high - leaving.high;
  }
  uint32_t sum(int c) const { return static_cast<uint32_t>((c < 2 ? low : high) >> (32 * (c & 1))); }
};

// The rounded mean of a window's sum, (sum + window / 2) / window: looked up for every sum
// 8-bit channels over a narrow window reach, divided for a wider one.
class RoundedMean {
 public:
  explicit RoundedMean(int window) : window_(static_cast<uint32_t>(window)) {
    if (window > NarrowSums::kMostPixels) return;
    means_.resize(255 * window_ + 1);
    for (uint32_t sum = 0; sum < means_.size(); ++sum)
      means_[sum] = static_cast<uint8_t>((sum + window_ / 2) / window_);
  }
  bool narrow() const { return !means_.empty(); }
  uint32_t operator()(uint32_t sum) const { return narrow() ? means_[sum] : (sum + window_ / 2) / window_; }

 private:
  uint32_t window_;
  std::vector<uint8_t> means_;
};

template <typename Sums>
uint32_t meanPixel(const Sums& sums, const RoundedMean& mean) {
  return mean(sums.sum(0)) | mean(sums.sum(1)) << 8 | mean(sums.sum(2)) << 16 | mean(sums.sum(3)) << 24;
}

// One box pass along each row of a width x height run: every pixel the rounded mean of
// the 2 radius + 1 around it in its row, zero beyond the run's ends.
template <typename Sums>
void boxRows(uint32_t* bits, int width, int height, int stride, int radius, const RoundedMean& mean,
             std::vector<uint32_t>& scratch) {
  // The row with radius + 1 clear pixels on either side, so the window never leaves it.
  const int pad = radius + 1;
  scratch.assign(static_cast<std::size_t>(width + 2 * pad), 0u);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
    std::copy(row, row + width, scratch.begin() + pad);
    const uint32_t* in = scratch.data() + pad;
    Sums sums;
    for (int i = -radius; i <= radius; ++i) sums.take(Sums::of(in[i]), Sums{});
    for (int x = 0; x < width; ++x) {
      row[x] = meanPixel(sums, mean);
      sums.take(Sums::of(in[x + radius + 1]), Sums::of(in[x - radius]));
    }
  }
}

// The same pass down each column, a row at a time (a column's pixels lie a row apart in
// memory): the run copied with radius + 1 clear rows above and below, and the sums of
// every column's window kept side by side.
template <typename Sums>
void boxColumns(uint32_t* bits, int width, int height, int stride, int radius, const RoundedMean& mean,
                std::vector<uint32_t>& scratch) {
  const int pad = radius + 1;
  const auto w = static_cast<std::size_t>(width);
  scratch.assign(w * static_cast<std::size_t>(height + 2 * pad), 0u);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
    std::copy(row, row + width, scratch.begin() + static_cast<std::ptrdiff_t>((y + pad) * w));
  }
  const auto rowOf = [&](int y) { return scratch.data() + static_cast<std::ptrdiff_t>(y + pad) * width; };
  std::vector<Sums> sums(w);
  for (int i = -radius; i <= radius; ++i) {
    const uint32_t* in = rowOf(i);
    for (std::size_t x = 0; x < w; ++x) sums[x].take(Sums::of(in[x]), Sums{});
  }
  for (int y = 0; y < height; ++y) {
    uint32_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
    const uint32_t* leaving = rowOf(y - radius);
    const uint32_t* entering = rowOf(y + radius + 1);
    for (std::size_t x = 0; x < w; ++x) {
      row[x] = meanPixel(sums[x], mean);
      sums[x].take(Sums::of(entering[x]), Sums::of(leaving[x]));
    }
  }
}

// Both passes of one box over the run.
void boxPass(uint32_t* bits, int width, int height, int stride, int radius, std::vector<uint32_t>& scratch) {
  if (radius <= 0 || width <= 0 || height <= 0) return;
  const RoundedMean mean(2 * radius + 1);
  if (mean.narrow()) {
    boxRows<NarrowSums>(bits, width, height, stride, radius, mean, scratch);
    boxColumns<NarrowSums>(bits, width, height, stride, radius, mean, scratch);
  } else {
    boxRows<WideSums>(bits, width, height, stride, radius, mean, scratch);
    boxColumns<WideSums>(bits, width, height, stride, radius, mean, scratch);
  }
}

// The same box pass over one 8-bit channel: the same window sums and rounded means as one
// channel of the four above. The rows' sums run along each row; the columns' are kept side
// by side for a whole row and their means looked up after, so the sums' loop is vectorised.
template <typename Sum>
void boxChannel(uint8_t* bits, int width, int height, int stride, int radius, const RoundedMean& mean,
                std::vector<uint8_t>& scratch) {
  const int pad = radius + 1;
  const auto w = static_cast<std::size_t>(width);
  scratch.assign(static_cast<std::size_t>(width + 2 * pad), uint8_t{0});
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
    std::copy(row, row + width, scratch.begin() + pad);
    const uint8_t* in = scratch.data() + pad;
    uint32_t sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += in[i];
    for (int x = 0; x < width; ++x) {
      row[x] = static_cast<uint8_t>(mean(sum));
      sum = sum + in[x + radius + 1] - in[x - radius];
    }
  }
  scratch.assign(w * static_cast<std::size_t>(height + 2 * pad), uint8_t{0});
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
    std::copy(row, row + width, scratch.begin() + static_cast<std::ptrdiff_t>((y + pad) * w));
  }
  const auto rowOf = [&](int y) { return scratch.data() + static_cast<std::ptrdiff_t>(y + pad) * width; };
  std::vector<Sum> sums(w, Sum{0});
  for (int i = -radius; i <= radius; ++i) {
    const uint8_t* in = rowOf(i);
    for (std::size_t x = 0; x < w; ++x) sums[x] = static_cast<Sum>(sums[x] + in[x]);
  }
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
    for (std::size_t x = 0; x < w; ++x) row[x] = static_cast<uint8_t>(mean(sums[x]));
    const uint8_t* leaving = rowOf(y - radius);
    const uint8_t* entering = rowOf(y + radius + 1);
    for (std::size_t x = 0; x < w; ++x) sums[x] = static_cast<Sum>(sums[x] + entering[x] - leaving[x]);
  }
}

// One per thread: layers are baked on workers as well as painted on the user-interface thread.
std::map<std::pair<long, long>, QImage>& spriteCache() {
  thread_local std::map<std::pair<long, long>, QImage> cache;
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
  for (int radius : radii) boxPass(bits, run.width(), run.height(), stride, radius, scratch);
}

void gaussianBlurChannel(uint8_t* bits, int width, int height, int stride, double sigma,
                         const QRect& needed) {
  if (!bits || width <= 0 || height <= 0 || !(sigma > 0.05) || !std::isfinite(sigma)) return;
  const std::array<int, 3> radii = boxRadii(sigma);
  const int reach = radii[0] + radii[1] + radii[2];
  const QRect run = needed.adjusted(-reach, -reach, reach, reach).intersected(QRect(0, 0, width, height));
  if (run.isEmpty()) return;
  uint8_t* first = bits + static_cast<std::ptrdiff_t>(run.y()) * stride + run.x();
  std::vector<uint8_t> scratch;
  for (int radius : radii) {
    if (radius <= 0) continue;
    const RoundedMean mean(2 * radius + 1);
    if (mean.narrow())
      boxChannel<uint16_t>(first, run.width(), run.height(), stride, radius, mean, scratch);
    else
      boxChannel<uint32_t>(first, run.width(), run.height(), stride, radius, mean, scratch);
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
