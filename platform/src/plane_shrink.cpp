#include "platform/src/plane_shrink.h"

#include <algorithm>
#include <vector>

namespace orv {

namespace {

// Longer sides than any WebP has; up to this a plane's weighted sums stay exact in a double.
constexpr int kLongestSide = 1 << 16;

bool coversPicture(const PlaneOfSamples& p) {
  if (!p.data || p.step < 1 || p.pitch < 1 || p.samples.isEmpty() || p.picture.isEmpty()) return false;
  if (p.picture.width() > kLongestSide || p.picture.height() > kLongestSide) return false;
  const auto samplesOver = [&](int side) { return (side + p.step - 1) / p.step; };
  return p.samples.width() == samplesOver(p.picture.width()) &&
         p.samples.height() == samplesOver(p.picture.height()) &&
         p.stride >= (p.samples.width() - 1) * p.pitch + 1;
}

bool usable(const PlaneOfSamples& plane, const std::uint8_t* out, int outStride, QSize size) {
  return coversPicture(plane) && out && !size.isEmpty() && outStride >= size.width() &&
         size.width() <= kLongestSide && size.height() <= kLongestSide;
}

// Round half up of sum / total, exact: both are integers far below 2^53, and the quotient of
// two such doubles is never within rounding of the next whole number unless it is one. The
// quotient is positive, so truncating is the floor.
std::uint8_t meanOf(double sum, double total) {
  return std::uint8_t(int((2 * sum + total) / (2 * total)));
}

// One axis: for each result sample, the first source sample it overlaps and the overlaps of
// it and the following ones, in units of 1 / `out` picture pixels, so that a result sample's
// weights sum to `extent`. A last source sample reaching past the picture is cut by the last
// result sample's end, which is the picture's.
struct AxisWeights {
  std::vector<int> first;
  std::vector<int> begin;
  std::vector<std::uint32_t> weights;
};

AxisWeights axisWeights(int samples, int step, int extent, int out) {
  AxisWeights a;
  a.first.reserve(std::size_t(out));
  a.begin.reserve(std::size_t(out) + 1);
  a.begin.push_back(0);
  const std::int64_t unit = std::int64_t(step) * out;
  for (std::int64_t i = 0; i < out; ++i) {
    const std::int64_t from = i * extent;
    const std::int64_t to = from + extent;
    std::int64_t j = from / unit;
    a.first.push_back(int(j));
    for (; j < samples && j * unit < to; ++j) {
      const std::int64_t lo = std::max(from, j * unit);
      const std::int64_t hi = std::min(to, (j + 1) * unit);
      a.weights.push_back(std::uint32_t(hi - lo));
    }
    a.begin.push_back(int(a.weights.size()));
  }
  return a;
}

// Lanes of this many samples: loops over a fixed count a compiler turns into vector code.
constexpr int kLanes = 16;

// Row sums of 8-bit samples: column[x] += weight × row[x]. The sums never share memory with
// the samples (`__restrict`, which every compiler the studio builds with knows), so the
// fixed-count loops need no overlap test and become vector code.
void addRow(std::uint32_t* __restrict column, const std::uint8_t* __restrict row, std::uint32_t weight, int n,
            int pitch) {
  int x = 0;
  if (pitch == 1)
    for (; x + kLanes <= n; x += kLanes)
      for (int k = 0; k < kLanes; ++k) column[x + k] += weight * row[x + k];
  for (; x < n; ++x) column[x] += weight * row[std::ptrdiff_t(x) * pitch];
}

// Rows first: each result row's source rows summed down by their weights into one row of
// column sums (contiguous, vector code), then each result sample's columns across.
void shrinkByWeights(const PlaneOfSamples& p, std::uint8_t* out, int outStride, QSize size) {
  const AxisWeights across = axisWeights(p.samples.width(), p.step, p.picture.width(), size.width());
  const AxisWeights down = axisWeights(p.samples.height(), p.step, p.picture.height(), size.height());
  const double total = double(p.picture.width()) * double(p.picture.height());
  const int width = p.samples.width();
  std::vector<std::uint32_t> columns(static_cast<std::size_t>(width));
  for (int i = 0; i < size.height(); ++i) {
    std::fill(columns.begin(), columns.end(), 0);
    const std::size_t at = std::size_t(i);
    const std::uint8_t* source = p.data + std::ptrdiff_t(down.first[at]) * p.stride;
    for (int k = down.begin[at]; k < down.begin[at + 1]; ++k, source += p.stride)
      addRow(columns.data(), source, down.weights[std::size_t(k)], width, p.pitch);
    std::uint8_t* target = out + std::ptrdiff_t(i) * outStride;
    for (int x = 0; x < size.width(); ++x) {
      const std::uint32_t* c = columns.data() + across.first[std::size_t(x)];
      std::uint64_t sum = 0;
      for (int w = across.begin[std::size_t(x)]; w < across.begin[std::size_t(x) + 1]; ++w)
        sum += std::uint64_t(across.weights[std::size_t(w)]) * *c++;
      target[x] = meanOf(double(sum), total);
    }
  }
}

// 16-bit column sums: column[x] += row[x].
void addSamples(std::uint16_t* __restrict column, const std::uint8_t* __restrict row, int n) {
  int x = 0;
  for (; x + kLanes <= n; x += kLanes)
    for (int k = 0; k < kLanes; ++k) column[x + k] = std::uint16_t(column[x + k] + row[x + k]);
  for (; x < n; ++x) column[x] = std::uint16_t(column[x] + row[x]);
}

// Boxes of kx × ky whole samples: the rows of a box summed down first in 16-bit lanes, then
// each box's columns.
template <int Kx>
void shrinkByBoxes(const PlaneOfSamples& p, int kxAny, int ky, std::uint8_t* out, int outStride, QSize size) {
  const int kx = Kx > 0 ? Kx : kxAny;
  const int n = kx * ky;
  const int width = size.width() * kx;
  // Every mean a box can have, when the boxes are small enough for a table of them.
  std::vector<std::uint8_t> means;
  if (n <= 256) {
    means.resize(std::size_t(255 * n + 1));
    for (int s = 0; s <= 255 * n; ++s) means[std::size_t(s)] = std::uint8_t((2 * s + n) / (2 * n));
  }
  std::vector<std::uint16_t> columns(static_cast<std::size_t>(width));
  std::uint16_t* d = columns.data();
  for (int i = 0; i < size.height(); ++i) {
    const std::uint8_t* source = p.data + std::ptrdiff_t(i) * ky * p.stride;
    std::fill(columns.begin(), columns.end(), 0);
    for (int r = 0; r < ky; ++r, source += p.stride) addSamples(d, source, width);
    std::uint8_t* target = out + std::ptrdiff_t(i) * outStride;
    for (int x = 0; x < size.width(); ++x) {
      std::uint32_t s = 0;
      for (int c = 0; c < kx; ++c) s += d[x * kx + c];
      target[x] = n <= 256 ? means[s] : meanOf(double(s), double(n));
    }
  }
}

// The box side along one axis when the result's samples each take whole source samples
// and the last source sample is not cut short; 0 otherwise.
int boxSide(int samples, int step, int extent, int out) {
  if (samples * std::int64_t(step) != extent || samples % out != 0) return 0;
  return samples / out;
}

}  // namespace

bool shrinkPlaneByAreaWeights(const PlaneOfSamples& plane, std::uint8_t* out, int outStride, QSize size) {
  if (!usable(plane, out, outStride, size)) return false;
  shrinkByWeights(plane, out, outStride, size);
  return true;
}

bool shrinkPlaneByArea(const PlaneOfSamples& plane, std::uint8_t* out, int outStride, QSize size) {
  if (!usable(plane, out, outStride, size)) return false;
  const int kx = boxSide(plane.samples.width(), plane.step, plane.picture.width(), size.width());
  const int ky = boxSide(plane.samples.height(), plane.step, plane.picture.height(), size.height());
  // 16-bit column sums hold up to 257 rows of 255; the box loop reads packed samples only.
  if (kx == 0 || ky == 0 || ky > 257 || plane.pitch != 1) {
    shrinkByWeights(plane, out, outStride, size);
  } else if (kx == 4) {
    shrinkByBoxes<4>(plane, kx, ky, out, outStride, size);
  } else if (kx == 2) {
    shrinkByBoxes<2>(plane, kx, ky, out, outStride, size);
  } else {
    shrinkByBoxes<0>(plane, kx, ky, out, outStride, size);
  }
  return true;
}

}  // namespace orv
