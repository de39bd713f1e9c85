#include "orv_canvas_ui/src/features/design/workspace/gira_a_due_dita.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {

void GiraADueDita::giu(int id, QPointF position) {
  const auto it =
      std::find_if(pointers_.begin(), pointers_.end(), [id](const auto& p) { return p.first == id; });
  if (it == pointers_.end()) {
    pointers_.emplace_back(id, position);
  } else {
    it->second = position;
  }
  restart();
}

void GiraADueDita::su(int id) {
  const auto it =
      std::find_if(pointers_.begin(), pointers_.end(), [id](const auto& p) { return p.first == id; });
  if (it == pointers_.end()) return;
  pointers_.erase(it);
  restart();
}

void GiraADueDita::azzera() {
  pointers_.clear();
  restart();
}

void GiraADueDita::measure(QPointF& midpoint, double& distance, double& angle) const {
  const QPointF p0 = pointers_[0].second;
  const QPointF p1 = pointers_[1].second;
  const QPointF v = p1 - p0;
  midpoint = (p0 + p1) / 2;
  distance = std::hypot(v.x(), v.y());
  angle = std::atan2(v.y(), v.x());
}

void GiraADueDita::restart() {
  if (pointers_.size() != 2) {
    midpoint_.reset();
    distance_.reset();
    angle_.reset();
    return;
  }
  QPointF m;
  double d = 0;
  double a = 0;
  measure(m, d, a);
  midpoint_ = m;
  distance_ = d;
  angle_ = a;
}

std::optional<PassoADueDita> GiraADueDita::muovi(int id, QPointF position) {
  const auto it =
      std::find_if(pointers_.begin(), pointers_.end(), [id](const auto& p) { return p.first == id; });
  if (it != pointers_.end()) it->second = position;
  if (pointers_.size() != 2) return std::nullopt;
  QPointF m;
  double d = 0;
  double a = 0;
  measure(m, d, a);
  const QPointF m0 = midpoint_.value_or(m);
  const double d0 = distance_.value_or(d);
  const double a0 = angle_.value_or(a);
  midpoint_ = m;
  distance_ = d;
  angle_ = a;
  double turn = a - a0;
  if (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
  if (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
  return PassoADueDita{
      .distanceDelta = d - d0, .angleDelta = turn, .scale = d0 > 0 ? d / d0 : 1, .pan = m - m0};
}

void giraColPasso(const PassoADueDita& step, const std::function<void(double, double)>& rotate,
                  const std::function<void(double)>& zoom, double shortestSide) {
  if (std::abs(step.scale - 1) > 0.002 && zoom) zoom(step.scale);
  // Crossing the view's shortest side turns the body by 3.14 radians.
  const double k = shortestSide > 0 ? 3.14 / shortestSide : 0.01;
  const double pan = std::hypot(step.pan.x(), step.pan.y());
  if (pan <= 0.5 && std::abs(step.angleDelta) <= 0.002) return;
  if (rotate) rotate(-step.pan.x() * k + step.angleDelta, -step.pan.y() * k);
}

}  // namespace orv::ui
