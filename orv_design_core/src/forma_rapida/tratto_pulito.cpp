#include "orv_design_core/src/forma_rapida/tratto_pulito.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {
namespace {

double dist(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool finite(QPointF p) {
  return std::isfinite(p.x()) && std::isfinite(p.y());
}

double pathLength(const std::vector<QPointF>& p, int from, int to) {
  double total = 0.0;
  for (int i = from + 1; i <= to; ++i)
    total += dist(p[static_cast<size_t>(i - 1)], p[static_cast<size_t>(i)]);
  return total;
}

// The median x and median y of points i..j, each sorted on its own; the upper middle for
// even counts.
QPointF mezzo(const std::vector<QPointF>& p, int i, int j) {
  std::vector<double> xs, ys;
  for (int k = i; k <= j; ++k) {
    xs.push_back(p[static_cast<size_t>(k)].x());
    ys.push_back(p[static_cast<size_t>(k)].y());
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  return {xs[xs.size() / 2], ys[ys.size() / 2]};
}

std::vector<QPointF> thinned(const std::vector<QPointF>& q, double d0) {
  const double minGap = std::max(0.006 * d0, 0.3);
  std::vector<QPointF> out;
  for (QPointF p : q) {
    if (out.empty() || dist(out.back(), p) >= minGap) out.push_back(p);
  }
  if (!q.empty() && out.back() != q.back()) {
    if (out.size() >= 2) {
      out.back() = q.back();
    } else {
      out.push_back(q.back());
    }
  }
  return out;
}

struct Ends {
  int i0 = 0;
  int i1 = TrattoPulito::kPunti - 1;
  double best = 0.0;
};

// The closest pair of a point near the start and one near the end; the raw ends when that
// pair would cut away too much of the stroke.
Ends closestEnds(const std::vector<QPointF>& r) {
  const int last = TrattoPulito::kPunti - 1;
  const double gap = dist(r.front(), r.back());
  Ends e{0, last, gap};
  const int headEnd = static_cast<int>(std::floor(0.3 * TrattoPulito::kPunti));
  const int tailStart = static_cast<int>(std::ceil(0.7 * TrattoPulito::kPunti));
  for (int i = 0; i <= headEnd; ++i) {
    for (int j = tailStart; j <= last; ++j) {
      const double d = dist(r[static_cast<size_t>(i)], r[static_cast<size_t>(j)]);
      if (d < e.best) e = {i, j, d};
    }
  }
  if (e.i1 - e.i0 < 0.8 * last) e = {0, last, gap};
  return e;
}

}  // namespace

double _area(const std::vector<QPointF>& p) {
  double twice = 0.0;
  for (size_t i = 0; i < p.size(); ++i) {
    const QPointF a = p[i];
    const QPointF b = p[(i + 1) % p.size()];
    twice += a.x() * b.y() - b.x() * a.y();
  }
  return std::abs(twice) / 2.0;
}

double _diagonale(const std::vector<QPointF>& p) {
  if (p.empty()) return 0.0;
  double minX = p[0].x(), maxX = p[0].x(), minY = p[0].y(), maxY = p[0].y();
  for (QPointF q : p) {
    minX = std::min(minX, q.x());
    maxX = std::max(maxX, q.x());
    minY = std::min(minY, q.y());
    maxY = std::max(maxY, q.y());
  }
  return std::hypot(maxX - minX, maxY - minY);
}

double lunghezzaDelTratto(const std::vector<QPointF>& p, bool chiuso) {
  if (p.empty()) return 0.0;
  double total = pathLength(p, 0, static_cast<int>(p.size()) - 1);
  if (chiuso && p.size() >= 2) total += dist(p.back(), p.front());
  return total;
}

std::vector<QPointF> senzaSoste(const std::vector<QPointF>& input, double r) {
  std::vector<QPointF> p;
  p.reserve(input.size());
  for (QPointF q : input) {
    if (finite(q)) p.push_back(q);
  }
  const int n = static_cast<int>(p.size());
  if (n <= 2 || !(r > 0)) return p;
  int end = n - 1;
  while (end > 0 && dist(p[static_cast<size_t>(end - 1)], p.back()) <= r) --end;
  int h = 0;
  while (h < end && dist(p[static_cast<size_t>(h + 1)], p.front()) <= r) ++h;
  if (h >= end) return {p.front(), p.back()};
  const auto ferma = [&](int i, int j) { return pathLength(p, i, j) > 1.5 * r; };
  std::vector<QPointF> out;
  if (ferma(0, h)) {
    out.push_back(mezzo(p, 0, h));
  } else {
    out.insert(out.end(), p.begin(), p.begin() + h + 1);
  }
  out.insert(out.end(), p.begin() + h + 1, p.begin() + end);
  if (ferma(end, n - 1)) {
    out.push_back(mezzo(p, end, n - 1));
  } else {
    out.insert(out.end(), p.begin() + end, p.end());
  }
  return out;
}

std::vector<QPointF> ricampiona(const std::vector<QPointF>& points, int count, bool chiuso) {
  if (points.empty() || count <= 0) return {};
  const size_t want = static_cast<size_t>(count);
  if (points.size() == 1) return std::vector<QPointF>(want, points.front());
  std::vector<QPointF> path = points;
  if (chiuso) path.push_back(points.front());
  const double total = lunghezzaDelTratto(path);
  if (!(total > 1e-12)) return std::vector<QPointF>(want, path.front());
  const double step = chiuso ? total / count : total / std::max(count - 1, 1);
  std::vector<QPointF> out;
  out.reserve(want);
  out.push_back(path.front());
  double t = step;
  double covered = 0.0;
  size_t seg = 1;
  while (out.size() < want && seg < path.size()) {
    const QPointF a = path[seg - 1];
    const QPointF b = path[seg];
    const double segLength = dist(a, b);
    if (covered + segLength >= t - 1e-12 && segLength > 1e-12) {
      out.push_back(a + (b - a) * ((t - covered) / segLength));
      t += step;
    } else {
      covered += segLength;
      ++seg;
    }
  }
  const QPointF pad = chiuso ? path.front() : path.back();
  while (out.size() < want) out.push_back(pad);
  if (!chiuso) out.back() = path.back();
  return out;
}

TrattoPulito pulisciTratto(const std::vector<QPointF>& points, double pauseRadius, double chiusura) {
  const double d0 = _diagonale(points);
  const double r = std::min(std::max({pauseRadius, 0.02 * d0, 1.5}), std::max(0.08 * d0, 1.5));
  const std::vector<QPointF> thin = thinned(senzaSoste(points, r), d0);
  const double thinDiagonal = _diagonale(thin);
  if (thin.size() < 2 || !(thinDiagonal > 1e-9)) return {thin, 0.0, thinDiagonal, false};

  std::vector<QPointF> resampled = ricampiona(thin, TrattoPulito::kPunti);
  const double length = lunghezzaDelTratto(resampled);
  const Ends e = closestEnds(resampled);
  const std::vector<QPointF> loop(resampled.begin() + e.i0, resampled.begin() + e.i1 + 1);
  const double perimeter = lunghezzaDelTratto(loop) + e.best;
  const double roundness =
      perimeter > 1e-9 ? 4.0 * std::numbers::pi * _area(loop) / (perimeter * perimeter) : 0.0;
  if (loop.size() >= 8 && e.best <= chiusura * perimeter && roundness >= 0.15) {
    std::vector<QPointF> closed = ricampiona(loop, TrattoPulito::kPunti, true);
    const double closedLength = lunghezzaDelTratto(closed, true);
    const double closedDiagonal = _diagonale(closed);
    return {std::move(closed), closedLength, closedDiagonal, true};
  }
  return {std::move(resampled), length, thinDiagonal, false};
}

}  // namespace orv
