#include "orv_design_core/src/photo/photo_filters_cpu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

std::vector<std::uint8_t> PhotoFiltersCpu::rumore(const std::vector<std::uint8_t>& in, int w, int h,
                                                  double strength) {
  std::vector<std::uint8_t> out = in;
  if (w <= 0 || h <= 0) return out;
  const double rs = 0.03 + 0.17 * std::clamp(strength, 0.0, 1.0);
  const double rangeDiv = 2 * rs * rs * 255 * 255;
  // The colour term is a product of one factor per channel; row c of the table holds the
  // factors of every neighbour value around a centre value c, so a neighbour costs three
  // lookups. The spatial term (sigma 1.6) by offset.
  std::array<float, 256> byDistance{};
  for (int d = 0; d < 256; ++d) byDistance[std::size_t(d)] = float(std::exp(-double(d * d) / rangeDiv));
  std::vector<float> around(256 * 256);
  for (int c = 0; c < 256; ++c)
    for (int v = 0; v < 256; ++v) around[std::size_t(c * 256 + v)] = byDistance[std::size_t(std::abs(v - c))];
  float spatial[25];
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      spatial[(dy + 2) * 5 + dx + 2] = float(std::exp(-(dy * dy + dx * dx) / 5.12));
  // Border pixels repeat, so the window never leaves the padded copy.
  const std::vector<std::uint8_t> pad = padded(in, w, h, 2);
  const std::size_t prow = std::size_t(w + 4) * 4;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t at = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
      if (in[at + 3] == 0) continue;
      const float* er = around.data() + std::size_t(in[at]) * 256;
      const float* eg = around.data() + std::size_t(in[at + 1]) * 256;
      const float* eb = around.data() + std::size_t(in[at + 2]) * 256;
      float s0 = 0, s1 = 0, s2 = 0, total = 0;
      const std::uint8_t* window = pad.data() + std::size_t(y) * prow + std::size_t(x) * 4;
      for (int dy = 0; dy < 5; ++dy) {
        const std::uint8_t* n = window + std::size_t(dy) * prow;
        const float* sp = spatial + dy * 5;
        for (int dx = 0; dx < 5; ++dx, n += 4) {
          if (n[3] == 0) continue;
          const float weight = sp[dx] * er[n[0]] * eg[n[1]] * eb[n[2]];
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
// kernel. Blocks of eight sums stay in registers across the taps, which the compiler turns
// into vector operations.
void symmetricTaps(float* __restrict out, const float* const* __restrict lo,
                   const float* const* __restrict hi, const float* __restrict c, const float* __restrict k,
                   int r, std::size_t n) {
  constexpr std::size_t kBlock = 8;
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
    float* d = row.data();
    for (int x = -r; x < w + r; ++x, d += 3) {  // the edges repeated
      const std::uint8_t* p = src + clampIndex(x, w) * 4;
      d[0] = p[0];
      d[1] = p[1];
      d[2] = p[2];
    }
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
    for (std::size_t x = 0; x < std::size_t(w); ++x)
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
