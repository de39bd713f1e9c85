#include "orv_canvas_ui/src/features/design/selection/guide_prospettiva_rette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {

GuideProspettiva guideDalModo(ModoProspettiva modo, QSizeF canvas, bool aggancia) {
  const double w = canvas.width();
  const double h = canvas.height();
  const QPointF left(0.07 * w, 0.37 * h);
  const QPointF right(0.93 * w, 0.37 * h);
  switch (modo) {
    case ModoProspettiva::unPunto:
      return GuideProspettiva(modo, {QPointF(w / 2, 0.37 * h)}, aggancia);
    case ModoProspettiva::duePunti:
      return GuideProspettiva(modo, {left, right}, aggancia);
    case ModoProspettiva::trePunti:
      return GuideProspettiva(modo, {left, right, QPointF(w / 2, 1.6 * h)}, aggancia);
    case ModoProspettiva::isometrica:
      break;
  }
  return GuideProspettiva(modo, {}, aggancia);
}

std::vector<double> direzioniFisse(const GuideProspettiva& guide) {
  constexpr double pi = std::numbers::pi;
  switch (guide.modo()) {
    case ModoProspettiva::unPunto:
      return {0.0, pi / 2};
    case ModoProspettiva::duePunti:
      return {pi / 2};
    case ModoProspettiva::trePunti:
      return {};
    case ModoProspettiva::isometrica:
      return {pi / 6, 5 * pi / 6, pi / 2};
  }
  return {};
}

std::vector<double> direzioniIn(const GuideProspettiva& guide, QPointF p) {
  std::vector<double> out;
  for (const QPointF& q : guide.punti()) {
    const QPointF d = q - p;
    if (std::hypot(d.x(), d.y()) > 1e-6) out.push_back(std::atan2(d.y(), d.x()));
  }
  for (double fixed : direzioniFisse(guide)) out.push_back(fixed);
  return out;
}

std::optional<double> guidaPerIlTratto(const GuideProspettiva& guide, QPointF start, QPointF end) {
  const QPointF d = end - start;
  if (std::hypot(d.x(), d.y()) < 1e-9) return std::nullopt;
  const double a = std::atan2(d.y(), d.x());
  constexpr double pi = std::numbers::pi;
  std::optional<double> best;
  double bestDifference = 0;
  for (double c : direzioniIn(guide, start)) {
    // The angle between two undirected lines: modulo pi, the shorter way.
    const double e = (a - c) - pi * std::floor((a - c) / pi);
    const double difference = std::min(e, pi - e);
    if (!best || difference < bestDifference) {
      best = c;
      bestDifference = difference;
    }
  }
  return best;
}

}  // namespace orv::ui
