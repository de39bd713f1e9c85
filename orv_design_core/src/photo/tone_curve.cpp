#include "orv_design_core/src/photo/tone_curve.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

double clamp255(double v) {
  return std::clamp(v, 0.0, 255.0);
}

// The segment's cubic Hermite value at x.
double hermite(const ToneKnots& k, const std::vector<double>& m, std::size_t i, double x) {
  const double h = k[i + 1].x() - k[i].x();
  if (h <= 0) return k[i].y();
  const double t = (x - k[i].x()) / h;
  const double t2 = t * t;
  const double t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * k[i].y() + (t3 - 2 * t2 + t) * h * m[i] + (-2 * t3 + 3 * t2) * k[i + 1].y() +
         (t3 - t2) * h * m[i + 1];
}

// The value at x with the segment index carried forward from the previous, smaller x.
double valueAt(const ToneKnots& k, const std::vector<double>& m, std::size_t& seg, double x) {
  const std::size_t n = k.size();
  if (x <= k.front().x()) return k.front().y();
  if (x >= k.back().x()) return k.back().y();
  while (seg < n - 2 && x > k[seg + 1].x()) ++seg;
  return hermite(k, m, seg, x);
}

}  // namespace

ToneKnots ToneCurve::normalize(const ToneKnots& knots) {
  ToneKnots sorted;
  sorted.reserve(knots.size());
  for (const QPointF& p : knots) sorted.emplace_back(clamp255(p.x()), clamp255(p.y()));
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
  if (sorted.size() < 2) return identityToneCurve();
  ToneKnots merged;
  for (const QPointF& p : sorted) {
    if (!merged.empty() && p.x() - merged.back().x() < 3)
      merged.back().setY(p.y());
    else
      merged.push_back(p);
  }
  while (merged.size() > 16) merged.erase(merged.begin() + std::ptrdiff_t(merged.size() / 2));
  if (merged.size() < 2) return identityToneCurve();
  if (merged.front().x() > 0) merged.insert(merged.begin(), QPointF(0, merged.front().y()));
  if (merged.back().x() < 255) merged.push_back(QPointF(255, merged.back().y()));
  return merged;
}

bool ToneCurve::isIdentity(const ToneKnots& knots) {
  if (knots.size() < 2) return true;
  return std::all_of(knots.begin(), knots.end(),
                     [](const QPointF& p) { return std::abs(p.x() - p.y()) <= 0.01; });
}

std::vector<double> ToneCurve::tangents(const ToneKnots& k) {
  const std::size_t n = k.size();
  std::vector<double> m(n, 0.0);
  if (n < 2) return m;
  std::vector<double> delta(n - 1, 0.0);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double dx = k[i + 1].x() - k[i].x();
    delta[i] = dx > 0 ? (k[i + 1].y() - k[i].y()) / dx : 0;
  }
  m[0] = delta[0];
  m[n - 1] = delta[n - 2];
  for (std::size_t i = 1; i + 1 < n; ++i)
    m[i] = delta[i - 1] * delta[i] > 0 ? (delta[i - 1] + delta[i]) / 2 : 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (delta[i] == 0) {
      m[i] = 0;
      m[i + 1] = 0;
      continue;
    }
    const double a = m[i] / delta[i];
    const double b = m[i + 1] / delta[i];
    const double s = a * a + b * b;
    if (s > 9) {
      const double f = 3 / std::sqrt(s);
      m[i] = f * a * delta[i];
      m[i + 1] = f * b * delta[i];
    }
  }
  return m;
}

double ToneCurve::sample(const ToneKnots& knots, double x) {
  const ToneKnots& k = knots.size() < 2 ? identityToneCurve() : knots;
  if (x <= k.front().x()) return k.front().y();
  if (x >= k.back().x()) return k.back().y();
  const std::vector<double> m = tangents(k);
  std::size_t seg = 0;
  return valueAt(k, m, seg, x);
}

std::vector<QPointF> ToneCurve::polyline(const ToneKnots& knots) {
  const ToneKnots k = normalize(knots);
  std::vector<QPointF> out;
  out.reserve(129);
  for (int x = 0; x <= 254; x += 2) out.emplace_back(x, clamp255(sample(k, x)));
  out.emplace_back(255, clamp255(sample(k, 255)));
  return out;
}

std::array<std::uint8_t, 256> ToneCurve::buildLut(const ToneKnots& knots) {
  std::array<std::uint8_t, 256> lut{};
  const ToneKnots k = normalize(knots);
  if (isIdentity(k)) {
    for (int i = 0; i < 256; ++i) lut[std::size_t(i)] = std::uint8_t(i);
    return lut;
  }
  const std::vector<double> m = tangents(k);
  std::size_t seg = 0;
  for (int i = 0; i < 256; ++i) lut[std::size_t(i)] = toByte(valueAt(k, m, seg, i));
  return lut;
}

double ToneLevels::map(double x) const {
  const double b = std::clamp(inputBlack, 0.0, 253.0);
  const double w = std::max(std::clamp(inputWhite, 2.0, 255.0), b + 2);
  double t = std::clamp((x - b) / (w - b), 0.0, 1.0);
  const double g = std::clamp(gamma, 0.1, 9.99);
  if (g != 1) t = std::pow(t, 1 / g);
  return outputBlack + t * (outputWhite - outputBlack);
}

std::array<std::uint8_t, 768> PhotoAdjustments::buildChannelLuts() const {
  const auto m = ToneCurve::buildLut(master);
  const auto r = ToneCurve::buildLut(red);
  const auto g = ToneCurve::buildLut(green);
  const auto b = ToneCurve::buildLut(blue);
  std::array<std::uint8_t, 768> out{};
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint8_t v = m[toByte(levels.map(double(i)))];
    out[i] = r[v];
    out[256 + i] = g[v];
    out[512 + i] = b[v];
  }
  return out;
}

}  // namespace orv
