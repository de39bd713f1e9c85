#include "orv_design_core/src/forma_rapida/tratto_della_forma.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orv_design_core/src/forma_rapida/shape_recognizer.h"
#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

int wrapIndex(int i, int n) {
  return ((i % n) + n) % n;
}

// The walk of equal steps shared by positions and values: for each of `count` targets it
// gives the segment index and the fraction within it.
template <typename Visit>
void walkEqualSteps(const std::vector<QPointF>& points, int count, Visit visit) {
  const std::vector<double> lengths = _lunghezze(points);
  const double total = lengths.back();
  const size_t last = points.size() - 2;
  size_t j = 0;
  for (int i = 0; i < count; ++i) {
    const double c = count > 1 ? i * total / (count - 1) : 0.0;
    while (j < last && lengths[j + 1] < c) ++j;
    const double segment = lengths[j + 1] - lengths[j];
    const double f = segment > 0.0 ? std::clamp((c - lengths[j]) / segment, 0.0, 1.0) : 0.0;
    visit(j, f);
  }
}

std::vector<QPointF> positionsOf(const std::vector<StrokePoint>& samples) {
  std::vector<QPointF> out;
  out.reserve(samples.size());
  for (const StrokePoint& s : samples) out.push_back(s.position());
  return out;
}

template <typename T>
T interpolate(const std::vector<T>& values, bool closed, double t) {
  const int n = static_cast<int>(values.size());
  if (n == 0) return T{};
  const double jf = std::floor(t);
  const double f = t - jf;
  const int j = std::isfinite(jf) ? static_cast<int>(std::clamp(jf, -1e9, 1e9)) : 0;
  const int a = closed ? wrapIndex(j, n) : std::clamp(j, 0, n - 1);
  const int b = closed ? wrapIndex(j + 1, n) : std::clamp(j + 1, 0, n - 1);
  return values[static_cast<size_t>(a)] +
         (values[static_cast<size_t>(b)] - values[static_cast<size_t>(a)]) * f;
}

}  // namespace

std::vector<StrokePoint> _senzaSosta(const std::vector<StrokePoint>& samples) {
  if (samples.size() < 3) return samples;
  double total = 0.0;
  for (size_t i = 1; i < samples.size(); ++i) total += len(samples[i].position() - samples[i - 1].position());
  const double tol = std::max(0.02 * total, 2.0);
  const QPointF last = samples.back().position();
  size_t k = samples.size() - 1;
  while (k > 1 && len(samples[k - 1].position() - last) < tol) --k;
  return std::vector<StrokePoint>(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(k) + 1);
}

std::vector<double> _lunghezze(const std::vector<QPointF>& points) {
  std::vector<double> out;
  out.reserve(points.size());
  double sum = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) sum += len(points[i] - points[i - 1]);
    out.push_back(sum);
  }
  return out;
}

std::vector<QPointF> _aPassiUguali(const std::vector<QPointF>& points, int count) {
  if (points.empty() || count <= 0) return {};
  if (points.size() == 1 || !(_lunghezze(points).back() > 0.0)) {
    return std::vector<QPointF>(static_cast<size_t>(count), points.front());
  }
  std::vector<QPointF> out;
  out.reserve(static_cast<size_t>(count));
  walkEqualSteps(points, count,
                 [&](size_t j, double f) { out.push_back(points[j] + (points[j + 1] - points[j]) * f); });
  return out;
}

std::vector<double> _valoriAPassiUguali(const std::vector<StrokePoint>& samples) {
  constexpr int k = TrattoDellaForma::kPosti;
  if (samples.empty()) return {};
  const std::vector<QPointF> positions = positionsOf(samples);
  if (samples.size() == 1 || !(_lunghezze(positions).back() > 0.0)) {
    return std::vector<double>(k, samples.front().pressure());
  }
  std::vector<double> out;
  out.reserve(k);
  walkEqualSteps(positions, k, [&](size_t j, double f) {
    out.push_back(samples[j].pressure() + (samples[j + 1].pressure() - samples[j].pressure()) * f);
  });
  return out;
}

std::vector<QPointF> _campioniDi(const QuickShapeGeometry& geometry) {
  return ShapeRecognizer::sampleStrokePoints(geometry, 1.5);
}

QPointF _interpola(const std::vector<QPointF>& values, bool closed, double t) {
  return interpolate(values, closed, t);
}

double _interpolaD(const std::vector<double>& values, bool closed, double t) {
  return interpolate(values, closed, t);
}

int TrattoDellaForma::_preso(int n, int i, int offset, bool reversed, bool chiusa) {
  if (chiusa) return wrapIndex(reversed ? offset - i : i + offset, n);
  return reversed ? n - 1 - i : i;
}

std::optional<TrattoDellaForma> TrattoDellaForma::da(const QuickShapeGeometry& geometry,
                                                     const std::vector<StrokePoint>& samples) {
  const std::vector<StrokePoint> s = _senzaSosta(samples);
  if (s.size() < 2) return std::nullopt;
  const std::vector<QPointF> h = _aPassiUguali(positionsOf(s), kPosti);
  const std::vector<double> v = _valoriAPassiUguali(s);
  const std::vector<QPointF> o = _aPassiUguali(_campioniDi(geometry), kPosti);
  if (h.size() != kPosti || o.size() != kPosti) return std::nullopt;

  int offset = 0;
  bool reversed = false;
  if (geometry.closed) {
    double best = std::numeric_limits<double>::infinity();
    for (bool rev : {false, true}) {
      for (int off = 0; off < kPosti; ++off) {
        double score = 0.0;
        for (int i = 0; i < kPosti; i += 8)
          score += len(o[static_cast<size_t>(_preso(kPosti, i, off, rev))] - h[i]);
        if (score < best) {
          best = score;
          offset = off;
          reversed = rev;
        }
      }
    }
  } else {
    reversed = len(o.back() - h.front()) + len(o.front() - h.back()) <
               len(o.front() - h.front()) + len(o.back() - h.back());
  }
  TrattoDellaForma out;
  out.spostamento = offset;
  out.rovescio = reversed;
  out.pressioni = v;
  out.scarti.reserve(kPosti);
  for (int i = 0; i < kPosti; ++i) {
    out.scarti.push_back(h[i] - o[static_cast<size_t>(_preso(kPosti, i, offset, reversed, geometry.closed))]);
  }
  return out;
}

std::vector<StrokePoint> TrattoDellaForma::punti(const QuickShapeGeometry& geometry, double strength) const {
  const std::vector<QPointF> c = _campioniDi(geometry);
  if (c.size() < 2 || scarti.empty()) return {};
  const int n = static_cast<int>(c.size()) > kPosti ? static_cast<int>(c.size()) : kPosti;
  const std::vector<QPointF> e = _aPassiUguali(c, n);
  const double w = 1.0 - std::clamp(std::isfinite(strength) ? strength : 1.0, 0.0, 1.0);
  const int m = static_cast<int>(scarti.size());
  const int o = static_cast<int>(std::round(static_cast<double>(n) * spostamento / m));
  const bool closed = geometry.closed;
  std::vector<StrokePoint> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = closed ? static_cast<double>(i) * m / n : static_cast<double>(m - 1) * i / (n - 1);
    const QPointF p =
        e[static_cast<size_t>(_preso(n, i, o, rovescio, closed))] + _interpola(scarti, closed, t) * w;
    out.emplace_back(p, _interpolaD(pressioni, closed, t), 0.0, 0.0);
  }
  return out;
}

}  // namespace orv
