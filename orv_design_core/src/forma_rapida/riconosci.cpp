#include "orv_design_core/src/forma_rapida/riconosci.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "orv_design_core/src/forma_rapida/misure.h"
#include "orv_design_core/src/forma_rapida/shape_recognizer.h"
#include "orv_design_core/src/forma_rapida/tratto_pulito.h"
#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

using K = QuickShapeKind;

constexpr double kFlatCorner = 0.3490658503988659;  // 20 degrees
constexpr double kHalfPi = std::numbers::pi / 2.0;

// Every tolerance of the recogniser grows linearly with the strength.
struct Tolerances {
  double closing, corner, straight, rightAngle, ellipseError, ellipseRatio, lineDeviation, arcError;

  Tolerances(double s, double diagonal)
      : closing(0.07 + 0.1 * s),
        corner((0.025 + 0.035 * s) * diagonal),
        straight(0.02 + 0.025 * s),
        rightAngle((12.0 + 16.0 * s) * std::numbers::pi / 180.0),
        ellipseError(0.05 + 0.06 * s),
        ellipseRatio(1.12 + 0.14 * s),
        lineDeviation(0.035 + 0.055 * s),
        arcError(0.01 + 0.02 * s) {}
};

QuickShapeGeometry shape(K kind, std::vector<QPointF> points, double width, bool closed) {
  return {kind, std::move(points), width, closed};
}

bool sidesStraight(const std::vector<QPointF>& h, const std::vector<int>& corners, double f) {
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    if (storto(h, corners[i], corners[i + 1]) > f) return false;
  }
  return true;
}

std::optional<QuickShapeGeometry> straightClosed(const std::vector<QPointF>& h,
                                                 const std::vector<int>& corners, const Tolerances& tol,
                                                 double d, double width) {
  const std::vector<QPointF> refined = _angoliPrecisi(h, corners, true, 0.2 * d);
  const size_t sides = refined.size();
  if (sides == 3) return shape(K::triangle, refined, width, true);
  if (sides == 4) {
    bool right = true;
    for (size_t i = 0; i < 4 && right; ++i) {
      const double turn = svolta(refined[(i + 3) % 4], refined[i], refined[(i + 1) % 4]);
      right = std::abs(turn - kHalfPi) <= tol.rightAngle;
    }
    if (right) {
      if (const auto fit = ShapeRecognizer::fitRotatedRect(refined, 0.5)) {
        const bool square = std::abs(fit->width - fit->height) / std::max(fit->width, fit->height) < 0.12;
        return shape(square ? K::square : K::rect, _dalLatoOrizzontale(fit->corners), width, true);
      }
    }
    return shape(K::polygon, refined, width, true);
  }
  if (sides >= 5 && sides <= 8) return shape(K::polygon, refined, width, true);
  return std::nullopt;
}

std::optional<QuickShapeGeometry> roundClosed(const std::vector<QPointF>& p, const Tolerances& tol,
                                              double width) {
  const std::optional<OvaleMigliore> oval = ovaleMigliore(p);
  if (!oval || oval->error > tol.ellipseError) return std::nullopt;
  const QPointF c = oval->centre;
  if (oval->major / oval->minor >= tol.ellipseRatio) {
    const QPointF minorAxis(-oval->axis.y(), oval->axis.x());
    return shape(K::ellipse, {c, c + oval->axis * oval->major, c + minorAxis * oval->minor}, width, true);
  }
  QPointF centre = c;
  double radius = (oval->major + oval->minor) / 2.0;
  if (const auto circle = cerchioMigliore(p)) {
    centre = circle->centre;
    radius = circle->radius;
  }
  return shape(K::circle, {centre, centre + QPointF(radius, 0)}, width, true);
}

QuickShapeGeometry closedShape(const std::vector<QPointF>& p, const Tolerances& tol, double d, double width) {
  QPointF c;
  for (QPointF q : p) c += q;
  c /= static_cast<double>(p.size());
  size_t g = 0;
  for (size_t i = 1; i < p.size(); ++i) {
    if (len(p[i] - c) > len(p[g] - c)) g = i;
  }
  std::vector<QPointF> h(p.begin() + static_cast<long>(g), p.end());
  h.insert(h.end(), p.begin(), p.begin() + static_cast<long>(g));
  h.push_back(h.front());

  const std::vector<int> corners = _spigoliVeri(h, true, tol.corner, 0.08 * d);
  const int sides = static_cast<int>(corners.size()) - 1;
  const bool straight = sides >= 3 && sidesStraight(h, corners, tol.straight);
  if (straight && sides <= 8) {
    if (auto polygon = straightClosed(h, corners, tol, d, width)) return *polygon;
  }
  if (auto round = roundClosed(p, tol, width)) return *round;
  if (straight) {
    std::vector<QPointF> points;
    for (int i = 0; i < sides; ++i) points.push_back(h[static_cast<size_t>(corners[static_cast<size_t>(i)])]);
    return shape(K::polyline, points, width, true);
  }
  std::vector<QPointF> guide = _guida(h, 20, tol.corner / 2.0);
  if (!guide.empty()) guide.pop_back();
  return shape(K::curve, guide, width, true);
}

QuickShapeGeometry openShape(const std::vector<QPointF>& p, const Tolerances& tol, double d, double length,
                             double width) {
  const QPointF first = p.front(), last = p.back();
  const double chord = len(last - first);
  if (chord > 1e-9) {
    double far = 0.0;
    for (QPointF q : p) far = std::max(far, _distanzaDallaRetta(q, first, last));
    if (far / chord <= tol.lineDeviation) return shape(K::line, {first, last}, width, false);
  }
  const std::optional<CandidatoForma> polyline = _spezzata(p, tol.corner, tol.straight, d);
  const std::optional<CandidatoForma> arc = _arco(p, length, tol.arcError);
  switch (_arcoOSpezzata(arc, polyline)) {
    case K::arc:
      return shape(K::arc, arc->points, width, false);
    case K::polyline:
      return shape(K::polyline, polyline->points, width, false);
    default:
      return shape(K::curve, _guida(p, 16, tol.corner / 2.0), width, false);
  }
}

}  // namespace

QuickShapeKind _arcoOSpezzata(const std::optional<CandidatoForma>& arc,
                              const std::optional<CandidatoForma>& polyline) {
  if (arc && (!polyline || arc->error <= polyline->error)) return K::arc;
  return polyline ? K::polyline : K::curve;
}

std::vector<int> _spigoliVeri(const std::vector<QPointF>& p, bool closed, double tolerance,
                              double shortestSide) {
  std::vector<int> corners = spigoli(p, tolerance);
  const size_t floor = closed ? 4 : 2;
  while (corners.size() > floor) {
    bool removed = false;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
      const double side = len(p[static_cast<size_t>(corners[i + 1])] - p[static_cast<size_t>(corners[i])]);
      if (side < shortestSide) {
        const bool lastSide = i + 2 == corners.size();
        corners.erase(corners.begin() + static_cast<long>(lastSide ? i : i + 1));
        removed = true;
        break;
      }
    }
    if (removed) continue;
    size_t flattest = 0;
    double flattestTurn = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
      const double turn = svolta(p[static_cast<size_t>(corners[i - 1])], p[static_cast<size_t>(corners[i])],
                                 p[static_cast<size_t>(corners[i + 1])]);
      if (turn < flattestTurn) {
        flattestTurn = turn;
        flattest = i;
      }
    }
    if (flattest == 0 || flattestTurn >= kFlatCorner) break;
    corners.erase(corners.begin() + static_cast<long>(flattest));
  }
  return corners;
}

std::vector<QPointF> _angoliPrecisi(const std::vector<QPointF>& p, const std::vector<int>& corners,
                                    bool closed, double radius) {
  std::vector<RettaDelLato> sides;
  for (size_t i = 0; i + 1 < corners.size(); ++i)
    sides.push_back(rettaDelLato(p, corners[i], corners[i + 1]));
  const size_t count = closed ? (corners.empty() ? 0 : corners.size() - 1) : corners.size();
  std::vector<QPointF> out;
  for (size_t i = 0; i < count; ++i) {
    QPointF corner = p[static_cast<size_t>(corners[i])];
    const bool inner = closed || (i > 0 && i + 1 < count);
    if (inner && !sides.empty()) {
      const RettaDelLato& incoming = i == 0 ? sides.back() : sides[i - 1];
      const RettaDelLato& outgoing = sides[std::min(i, sides.size() - 1)];
      const std::optional<QPointF> meet = incrocio(incoming, outgoing);
      if (meet && len(*meet - corner) <= radius) corner = *meet;
    }
    out.push_back(corner);
  }
  return out;
}

std::vector<QPointF> _dalLatoOrizzontale(const std::vector<QPointF>& corners) {
  for (size_t i = 0; i < corners.size(); ++i) {
    const QPointF d = corners[(i + 1) % corners.size()] - corners[i];
    if (d.x() > 0 && std::abs(d.y()) <= d.x()) {
      std::vector<QPointF> out(corners.begin() + static_cast<long>(i), corners.end());
      out.insert(out.end(), corners.begin(), corners.begin() + static_cast<long>(i));
      return out;
    }
  }
  return corners;
}

std::optional<CandidatoForma> _arco(const std::vector<QPointF>& p, double length, double tolerance) {
  const std::optional<CerchioMigliore> circle = cerchioMigliore(p);
  if (!circle || circle->radius > 40.0 * length || circle->error > tolerance * length) return std::nullopt;
  const auto angleOf = [&](QPointF q) {
    return std::atan2(q.y() - circle->centre.y(), q.x() - circle->centre.x());
  };
  std::vector<double> steps;
  double sweep = 0.0;
  for (size_t i = 1; i < p.size(); ++i) {
    double delta = angleOf(p[i]) - angleOf(p[i - 1]);
    while (delta > std::numbers::pi) delta -= 2.0 * std::numbers::pi;
    while (delta < -std::numbers::pi) delta += 2.0 * std::numbers::pi;
    steps.push_back(delta);
    sweep += delta;
  }
  double back = 0.0;
  for (double delta : steps) {
    if ((delta > 0) != (sweep > 0) && delta != 0) back += std::abs(delta);
  }
  const double fullTurn = 2.0 * std::numbers::pi;
  if (std::abs(sweep) < 0.001 || std::abs(sweep) > 0.97 * fullTurn || back > 0.08 * std::abs(sweep)) {
    return std::nullopt;
  }
  const double a0 = angleOf(p.front());
  const auto at = [&](double a) {
    return circle->centre + QPointF(std::cos(a), std::sin(a)) * circle->radius;
  };
  return CandidatoForma{{at(a0), at(a0 + sweep / 2.0), at(a0 + sweep)}, circle->error};
}

std::optional<CandidatoForma> _spezzata(const std::vector<QPointF>& p, double e, double f, double d) {
  const std::vector<int> corners = _spigoliVeri(p, false, e, 0.08 * d);
  if (corners.size() < 3 || !sidesStraight(p, corners, f)) return std::nullopt;
  double sq = 0.0;
  for (size_t s = 0; s + 1 < corners.size(); ++s) {
    const QPointF a = p[static_cast<size_t>(corners[s])], b = p[static_cast<size_t>(corners[s + 1])];
    for (int i = corners[s]; i < corners[s + 1]; ++i) {
      const double dist = _distanzaDallaRetta(p[static_cast<size_t>(i)], a, b);
      sq += dist * dist;
    }
  }
  return CandidatoForma{_angoliPrecisi(p, corners, false, 0.2 * d),
                        std::sqrt(sq / static_cast<double>(p.size()))};
}

std::vector<QPointF> _guida(const std::vector<QPointF>& p, int most, double tolerance) {
  std::vector<int> corners = spigoli(p, tolerance);
  for (int round = 0; static_cast<int>(corners.size()) > most && round < 200; ++round) {
    tolerance *= 1.4;
    corners = spigoli(p, tolerance);
  }
  std::vector<QPointF> out;
  for (int i : corners) out.push_back(p[static_cast<size_t>(i)]);
  return out;
}

QuickShapeGeometry riconosciFormaRapida(const std::vector<QPointF>& points, double pauseRadius,
                                        double strength, double strokeWidth) {
  std::vector<QPointF> kept;
  for (QPointF q : points) {
    if (std::isfinite(q.x()) && std::isfinite(q.y())) kept.push_back(q);
  }
  if (kept.size() < 2) return shape(K::line, kept, strokeWidth, false);
  const double s = std::isfinite(strength) ? std::clamp(strength, 0.0, 1.0) : 0.0;
  const TrattoPulito clean = pulisciTratto(kept, pauseRadius, 0.07 + 0.1 * s);
  if (clean.vuoto()) return shape(K::line, {kept.front(), kept.back()}, strokeWidth, false);
  const Tolerances tol(s, clean.diagonale);
  if (clean.chiuso) return closedShape(clean.punti, tol, clean.diagonale, strokeWidth);
  return openShape(clean.punti, tol, clean.diagonale, clean.lunghezza, strokeWidth);
}

}  // namespace orv
