#include "orv_design_core/src/forma_rapida/scelte.h"

#include <cmath>
#include <functional>
#include <set>

#include "orv_design_core/src/forma_rapida/misure.h"
#include "orv_design_core/src/forma_rapida/shape_recognizer.h"
#include "orv_design_core/src/forma_rapida/tratto_pulito.h"

namespace orv {
namespace {

using K = QuickShapeKind;
using Builder = std::function<std::optional<QuickShapeGeometry>()>;

K offeredKind(K kind) {
  return kind == K::square ? K::rect : kind;
}

std::vector<Builder> builders(const std::vector<QPointF>& p, double width, bool closed) {
  const auto forma = [width](K kind, std::vector<QPointF> points, bool chiusa = false) {
    return QuickShapeGeometry{kind, std::move(points), width, chiusa};
  };
  const Builder linea = [=] { return forma(K::line, {p.front(), p.back()}); };
  const Builder arco = [=]() -> std::optional<QuickShapeGeometry> {
    const QPointF mid = p[p.size() / 2];
    if (!ShapeRecognizer::cerchioPerTrePunti(p.front(), mid, p.back())) return std::nullopt;
    return forma(K::arc, {p.front(), mid, p.back()});
  };
  const Builder curva = [=] { return forma(K::curve, ricampiona(p, 8)); };
  const Builder cerchio = [=]() -> std::optional<QuickShapeGeometry> {
    const auto fit = cerchioMigliore(p);
    if (!fit || !std::isfinite(fit->radius) || !(fit->radius > 0)) return std::nullopt;
    return forma(K::circle, {fit->centre, fit->centre + QPointF(fit->radius, 0)}, true);
  };
  const Builder ovale = [=]() -> std::optional<QuickShapeGeometry> {
    const auto fit = ovaleMigliore(p);
    if (!fit || !(fit->major > 0) || !(fit->minor > 0)) return std::nullopt;
    const QPointF turned(-fit->axis.y(), fit->axis.x());
    return forma(K::ellipse,
                 {fit->centre, fit->centre + fit->axis * fit->major, fit->centre + turned * fit->minor},
                 true);
  };
  const Builder rettangolo = [=]() -> std::optional<QuickShapeGeometry> {
    const auto fit = ShapeRecognizer::fitRotatedRect(p, 0);
    if (!fit) return std::nullopt;
    return forma(K::rect, fit->corners, true);
  };
  if (closed) return {cerchio, ovale, rettangolo};
  return {linea, arco, curva};
}

}  // namespace

std::vector<QuickShapeGeometry> scelteFormaRapida(const std::vector<QPointF>& drawnPoints,
                                                  const QuickShapeGeometry& recognised, double tolerance) {
  std::vector<QuickShapeGeometry> out{recognised};
  std::vector<QPointF> finite;
  for (QPointF q : drawnPoints) {
    if (std::isfinite(q.x()) && std::isfinite(q.y())) finite.push_back(q);
  }
  if (finite.size() < 3) return out;
  const TrattoPulito clean = pulisciTratto(finite, tolerance);
  if (clean.vuoto() || clean.punti.size() < 3) return out;
  std::set<K> offered{offeredKind(recognised.kind)};
  for (const Builder& build :
       builders(clean.punti, recognised.strokeWidth, recognised.closed || clean.chiuso)) {
    if (out.size() >= 3) break;
    const std::optional<QuickShapeGeometry> choice = build();
    if (!choice || offered.count(offeredKind(choice->kind))) continue;
    offered.insert(offeredKind(choice->kind));
    out.push_back(*choice);
  }
  return out;
}

std::optional<std::vector<QPointF>> contornoPulito(const std::vector<QPointF>& contour, double strength,
                                                   double sampleStep) {
  if (contour.size() < 3 || !(strength > 0)) return std::nullopt;
  const QuickShapeGeometry g = ShapeRecognizer::recognize(contour, strength);
  switch (g.kind) {
    case K::circle:
    case K::ellipse: {
      std::vector<QPointF> outline = ShapeRecognizer::sampleStrokePoints(g, sampleStep);
      if (outline.size() < 3) return std::nullopt;
      return outline;
    }
    case K::rect:
    case K::square:
    case K::triangle:
    case K::polygon:
      if (g.controlPoints.size() < 3) return std::nullopt;
      return g.controlPoints;
    default:
      return std::nullopt;
  }
}

}  // namespace orv
