#include "orv_canvas_ui/src/features/design/stencil/stencil_bokeh_compositor.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define ORV_BOKEH_SSE 1
#endif

namespace orv::ui {
namespace {

int rounded(double v) {
  return int(std::lround(v));
}

// Rows blurred together: they are laid side by side (value i of every row, then value
// i + 1), so their running sums advance as one vector instead of one dependent chain each.
constexpr int kRighe = 8;

// One step of kRighe running sums (rows side by side, or neighbouring columns): the means written to `out`,
// then the value entering the window added and the one leaving it taken away. Loops of a fixed length over
// restricted pointers, which the compiler turns into vector operations.
inline void slideStep(double* __restrict sum, float* __restrict out, const float* __restrict entering,
                      const float* __restrict leaving, double window) {
  for (int k = 0; k < kRighe; ++k) out[k] = float(sum[k] / window);
  for (int k = 0; k < kRighe; ++k) sum[k] += double(entering[k]) - double(leaving[k]);
}

// Rows `first` to `first` + `rows` - 1 of `in` (each `width` values) blurred along the row
// into `dst` (one row each): a sliding window of 2 x radius + 1 values, the edge value
// repeated past either end, summed in double precision. `side` is scratch for kRighe rows
// side by side, twice.
void slideRows(const float* in, float* const* dst, int width, int first, int rows, int radius,
               std::vector<float>& side) {
  const double window = 2.0 * radius + 1;
  side.resize(std::size_t(width) * kRighe * 2);
  float* __restrict from = side.data();
  float* __restrict to = from + std::size_t(width) * kRighe;
  const float* src[kRighe];
  for (int k = 0; k < kRighe; ++k) src[k] = in + std::size_t(first + std::min(k, rows - 1)) * width;
  int i = 0;
#ifdef ORV_BOKEH_SSE
  // Four values of four rows at a time, turned with one 4 x 4 transpose.
  for (; i + 4 <= width; i += 4)
    for (int h = 0; h < kRighe; h += 4) {
      __m128 r0 = _mm_loadu_ps(src[h] + i);
      __m128 r1 = _mm_loadu_ps(src[h + 1] + i);
      __m128 r2 = _mm_loadu_ps(src[h + 2] + i);
      __m128 r3 = _mm_loadu_ps(src[h + 3] + i);
      _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
      float* at = from + std::size_t(i) * kRighe + h;
      _mm_storeu_ps(at, r0);
      _mm_storeu_ps(at + kRighe, r1);
      _mm_storeu_ps(at + 2 * kRighe, r2);
      _mm_storeu_ps(at + 3 * kRighe, r3);
    }
#endif
  for (; i < width; ++i)
    for (int k = 0; k < kRighe; ++k) from[std::size_t(i) * kRighe + k] = src[k][i];
  double sum[kRighe];
  for (int k = 0; k < kRighe; ++k) sum[k] = double(from[k]) * (radius + 1);
  for (int i = 1; i <= radius; ++i) {
    const float* at = from + std::size_t(std::min(i, width - 1)) * kRighe;
    for (int k = 0; k < kRighe; ++k) sum[k] += double(at[k]);
  }
  for (int i = 0; i < width; ++i)
    slideStep(sum, to + std::size_t(i) * kRighe,
              from + std::size_t(std::min(i + radius + 1, width - 1)) * kRighe,
              from + std::size_t(std::max(i - radius, 0)) * kRighe, window);
  i = 0;
#ifdef ORV_BOKEH_SSE
  if (rows == kRighe)
    for (; i + 4 <= width; i += 4)
      for (int h = 0; h < kRighe; h += 4) {
        const float* at = to + std::size_t(i) * kRighe + h;
        __m128 r0 = _mm_loadu_ps(at);
        __m128 r1 = _mm_loadu_ps(at + kRighe);
        __m128 r2 = _mm_loadu_ps(at + 2 * kRighe);
        __m128 r3 = _mm_loadu_ps(at + 3 * kRighe);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_storeu_ps(dst[h] + i, r0);
        _mm_storeu_ps(dst[h + 1] + i, r1);
        _mm_storeu_ps(dst[h + 2] + i, r2);
        _mm_storeu_ps(dst[h + 3] + i, r3);
      }
#endif
  for (; i < width; ++i)
    for (int k = 0; k < rows; ++k) dst[k][i] = to[std::size_t(i) * kRighe + k];
}

// One pass of the blur from `in` to `out` (which may be the same values): rows are blurred
// kRighe at a time into `ring`, which keeps the last `ringRows` of them (enough for a
// column's window and the next block), and every column is blurred from there, walking down
// whole rows with one running sum a column in `sums`. A row of `out` is written only once
// every row of `in` its window needs has been read, so a pass can overwrite its input.
void blurPass(const float* in, float* out, int width, int height, int radius, std::vector<float>& ring,
              int ringRows, std::vector<float>& side, std::vector<double>& sums) {
  const double window = 2.0 * radius + 1;
  const auto ringRow = [&](int y) { return ring.data() + std::size_t(y % ringRows) * width; };
  int ready = 0;  // rows of `in` blurred into the ring so far
  const auto row = [&](int y) {
    y = std::clamp(y, 0, height - 1);
    while (ready <= y) {
      const int rows = std::min(kRighe, height - ready);
      float* dst[kRighe];
      for (int k = 0; k < kRighe; ++k) dst[k] = ringRow(ready + std::min(k, rows - 1));
      slideRows(in, dst, width, ready, rows, radius, side);
      ready += rows;
    }
    return static_cast<const float*>(ringRow(y));
  };
  sums.resize(std::size_t(width));
  double* sum = sums.data();
  const float* top = row(0);
  for (int x = 0; x < width; ++x) sum[x] = double(top[x]) * (radius + 1);
  for (int i = 1; i <= radius; ++i) {
    const float* at = row(i);
    for (int x = 0; x < width; ++x) sum[x] += double(at[x]);
  }
  const int whole = width - width % kRighe;
  for (int y = 0; y < height; ++y) {
    const float* entering = row(y + radius + 1);
    const float* leaving = row(y - radius);
    float* o = out + std::size_t(y) * width;
    for (int x = 0; x < whole; x += kRighe) slideStep(sum + x, o + x, entering + x, leaving + x, window);
    for (int x = whole; x < width; ++x) {
      o[x] = float(sum[x] / window);
      sum[x] += double(entering[x]) - double(leaving[x]);
    }
  }
}

}  // namespace

std::vector<float> _resolveSubject(int width, int height) {
  std::vector<float> s(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    const double v = height < 2 ? 0 : double(y) / (height - 1) * 2 - 1;
    for (int x = 0; x < width; ++x) {
      const double u = width < 2 ? 0 : double(x) / (width - 1) * 2 - 1;
      const double t = std::clamp((std::sqrt(u * u + v * v) - 0.55) / 0.45, 0.0, 1.0);
      s[std::size_t(y) * width + x] = float(1 - t * t);
    }
  }
  return s;
}

std::vector<float> _boxBlur(const std::vector<float>& values, int width, int height, int radius, int passes) {
  if (radius < 1 || width <= 0 || height <= 0 || passes < 1) return values;
  std::vector<float> out(values.size());
  // The window's rows, the block being blurred and the leaving row.
  const int ringRows = std::min(height, 2 * radius + 2 + kRighe);
  std::vector<float> ring(std::size_t(ringRows) * std::size_t(width));
  std::vector<float> side;
  std::vector<double> sums;
  for (int pass = 0; pass < passes; ++pass)
    blurPass(pass == 0 ? values.data() : out.data(), out.data(), width, height, radius, ring, ringRows, side,
             sums);
  return out;
}

QByteArray composeBokehJpg(const BokehComposeJob& job) {
  const int w = job.width;
  const int h = job.height;
  const std::size_t n = std::size_t(w) * std::size_t(h);
  if (w <= 0 || h <= 0 || job.pixels.size() != n * 4) return {};
  const std::vector<float> subject = _resolveSubject(w, h);
  std::vector<float> background(n);
  for (std::size_t i = 0; i < n; ++i) background[i] = 1 - subject[i];
  std::vector<float> channel[3];
  for (auto& c : channel) c.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double r = job.pixels[i * 4] / 255.0;
    const double g = job.pixels[i * 4 + 1] / 255.0;
    const double b = job.pixels[i * 4 + 2] / 255.0;
    const double lum = 0.299 * r + 0.587 * g + 0.114 * b;
    const double bloom = lum > 0.82 ? 6 * (lum - 0.82) * (lum - 0.82) : 0;
    channel[0][i] = float((r + bloom) * background[i]);
    channel[1][i] = float((g + bloom) * background[i]);
    channel[2][i] = float((b + bloom) * background[i]);
  }
  const int r1 = std::max(1, rounded(0.8 * job.radius));
  const int r2 = std::max(1, rounded(0.4 * r1));
  const int r3 = std::max(1, rounded(0.6 * r1));
  const int r4 = std::max(1, rounded(0.004 * std::min(w, h)));
  const std::vector<float> b1 = _boxBlur(background, w, h, r1, 3);
  const std::vector<float> b2 = _boxBlur(background, w, h, r2, 3);
  const std::vector<float> s3 = _boxBlur(subject, w, h, r3, 3);
  const std::vector<float> s4 = _boxBlur(subject, w, h, r4, 2);
  QImage out(w, h, QImage::Format_RGB888);
  for (int c = 0; c < 3; ++c) {
    const std::vector<float> wide = _boxBlur(channel[c], w, h, r1, 3);
    const std::vector<float> narrow = _boxBlur(channel[c], w, h, r2, 3);
    for (int y = 0; y < h; ++y) {
      std::uint8_t* line = out.scanLine(y);
      for (int x = 0; x < w; ++x) {
        const std::size_t i = std::size_t(y) * w + x;
        const double t = std::clamp(double(s3[i]), 0.0, 1.0);
        const double blurred = wide[i] / std::max(double(b1[i]), 0.001) * (1 - t) +
                               narrow[i] / std::max(double(b2[i]), 0.001) * t;
        const double s = std::clamp(double(s4[i]), 0.0, 1.0);
        const double own = job.pixels[i * 4 + std::size_t(c)] / 255.0;
        line[x * 3 + c] = std::uint8_t(std::clamp(rounded((blurred * (1 - s) + own * s) * 255), 0, 255));
      }
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!out.save(&buffer, "JPEG", std::clamp(job.jpegQuality, 40, 100))) return {};
  return bytes;
}

}  // namespace orv::ui
