#include "orv_design_core/src/surface/tinted_stamp_compositor.h"

#include <algorithm>
#include <cmath>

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
// painter's bilinear sampling does.
Axis axisOf(double targetFrom, double targetTo, double sourceFrom, double sourceSize, int tipSize,
            int clipFrom, int clipTo) {
  Axis a;
  a.first = std::max(clipFrom, int(std::floor(targetFrom)));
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
  return a;
}

// x * a / 255 on the four bytes of a pixel at once, rounded.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = (x & 0xff00ffu) * a;
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return x | t;
}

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
  const Axis xs = axisOf(target.left(), target.right(), source.left(), source.width(), tip.width,
                         limit.left(), limit.right() + 1);
  const Axis ys = axisOf(target.top(), target.bottom(), source.top(), source.height(), tip.height,
                         limit.top(), limit.bottom() + 1);
  if (xs.lo.empty() || ys.lo.empty()) return;
  const auto scale = std::uint32_t(std::lround(std::clamp(opacity, 0.0, 1.0) * 256.0));
  const std::uint8_t* plane = tip.alpha.data();
  const size_t stride = size_t(tip.width);
  const size_t columns = xs.lo.size();
  // A stamp on whole pixels at the tip's own size reads the tip's rows as they are.
  const bool direct = xs.lo.back() - xs.lo.front() == int(columns) - 1 &&
                      xs.weight == std::vector<std::uint32_t>(columns, 0u);
  std::vector<std::uint32_t> rowCover(columns);
  for (size_t j = 0; j < ys.lo.size(); ++j) {
    const std::uint8_t* top = plane + size_t(ys.lo[j]) * stride;
    const std::uint8_t* bottom = plane + size_t(ys.hi[j]) * stride;
    const std::uint32_t wy = ys.weight[j], rowScale = (ys.cover[j] * scale) >> 8;
    // Coverage of the row first, then the composite: two loops without branches.
    if (direct && wy == 0) {
      const std::uint8_t* row = top + xs.lo.front();
      for (size_t i = 0; i < columns; ++i)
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
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(ys.first + int(j))) + xs.first;
    for (size_t i = 0; i < columns; ++i) {
      if (rowCover[i] == 0) continue;  // the round tip's corners
      const std::uint32_t src = byteMul(ink, rowCover[i]);
      out[i] = src + byteMul(out[i], 255 - (src >> 24));
    }
  }
}

}  // namespace orv
