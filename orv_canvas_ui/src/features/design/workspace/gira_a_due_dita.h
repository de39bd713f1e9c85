#pragma once

// Follows two fingers on a 3D view: each move gives the change of their distance, their
// turn, the scale ratio and the pan of their midpoint. A third finger stops the steps until
// it lifts; then they go on from the two that stay, without a jump.

#include <QPointF>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orv::ui {

struct PassoADueDita {
  double distanceDelta = 0;
  double angleDelta = 0;
  double scale = 1;
  QPointF pan{};
};

class GiraADueDita {
 public:
  void giu(int id, QPointF position);
  void su(int id);
  void azzera();
  // A step only while exactly two fingers are down.
  std::optional<PassoADueDita> muovi(int id, QPointF position);

 private:
  void restart();
  // Midpoint, distance and angle of the two fingers, first-tracked first.
  void measure(QPointF& midpoint, double& distance, double& angle) const;

  std::vector<std::pair<int, QPointF>> pointers_;
  std::optional<QPointF> midpoint_;
  std::optional<double> distance_;
  std::optional<double> angle_;
};

// Turns one step into the 3D view's zoom and rotation; `shortestSide` is the view's.
void giraColPasso(const PassoADueDita& step, const std::function<void(double, double)>& rotate,
                  const std::function<void(double)>& zoom, double shortestSide);

}  // namespace orv::ui
