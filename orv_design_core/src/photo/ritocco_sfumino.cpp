#include "orv_design_core/src/photo/ritocco_sfumino.h"

#include <algorithm>
#include <cmath>

namespace orv {

RitoccoSfumino::RitoccoSfumino(double strength, double radius)
    : radius_(std::clamp(radius, 1.0, 400.0)),
      strength_(std::clamp(strength, 0.0, 0.98)),
      ri_(int(std::ceil(radius_))),
      side_(2 * ri_ + 1),
      load_(std::size_t(side_) * std::size_t(side_) * 4, 0.0f) {}

void RitoccoSfumino::applica(std::vector<std::uint8_t>& rgba, int width, int height,
                             const std::vector<QPointF>& points,
                             const std::optional<std::vector<double>>& pressures, double radius,
                             double strength) {
  RitoccoSfumino brush(strength, radius);
  const bool withPressure = pressures && pressures->size() == points.size();
  for (std::size_t i = 0; i < points.size(); ++i)
    brush.tocca(rgba, width, height, points[i], withPressure ? (*pressures)[i] : 1.0);
}

void RitoccoSfumino::_prendi(const std::vector<std::uint8_t>& rgba, int width, int height, QPointF at) {
  const int cx = int(std::round(at.x()));
  const int cy = int(std::round(at.y()));
  for (int dy = -ri_; dy <= ri_; ++dy)
    for (int dx = -ri_; dx <= ri_; ++dx) {
      const int x = std::clamp(cx + dx, 0, width - 1);
      const int y = std::clamp(cy + dy, 0, height - 1);
      const std::size_t src = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
      const std::size_t cell = (std::size_t(dy + ri_) * std::size_t(side_) + std::size_t(dx + ri_)) * 4;
      for (std::size_t c = 0; c < 4; ++c) load_[cell + c] = float(rgba[src + c]);
    }
}

void RitoccoSfumino::_tocco(std::vector<std::uint8_t>& rgba, int width, int height, int cx, int cy,
                            double pressure) {
  const double s = strength_;
  for (int dy = -ri_; dy <= ri_; ++dy) {
    const int y = cy + dy;
    if (y < 0 || y >= height) continue;
    for (int dx = -ri_; dx <= ri_; ++dx) {
      const int x = cx + dx;
      if (x < 0 || x >= width) continue;
      const double d = std::sqrt(double(dx * dx + dy * dy)) / radius_;
      if (d >= 1) continue;
      const double f = 1 - d * d;
      const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
      const std::size_t cell = (std::size_t(dy + ri_) * std::size_t(side_) + std::size_t(dx + ri_)) * 4;
      for (std::size_t c = 0; c < 4; ++c) {
        const double v = rgba[at + c];
        const double load = load_[cell + c];
        const double t = v + s * f * pressure * (load - v);
        rgba[at + c] = std::uint8_t(std::clamp(std::round(t), 0.0, 255.0));
        load_[cell + c] = float(load + (t - load) * (1 - s) * f);
      }
    }
  }
}

void RitoccoSfumino::tocca(std::vector<std::uint8_t>& rgba, int width, int height, QPointF point,
                           double pressure) {
  if (width <= 0 || height <= 0) return;
  const std::optional<QPointF> previous = last_;
  last_ = point;
  if (!previous) {
    _prendi(rgba, width, height, point);
    return;
  }
  const QPointF delta = point - *previous;
  const double length = std::hypot(delta.x(), delta.y());
  const double step = std::max(radius_ / 4, 1.0);
  const int n = std::max(int(std::ceil(length / step)), 1);
  const double p = std::clamp(pressure, 0.15, 1.0);
  for (int i = 1; i <= n; ++i) {
    const QPointF at = *previous + delta * (double(i) / n);
    _tocco(rgba, width, height, int(std::round(at.x())), int(std::round(at.y())), p);
  }
}

}  // namespace orv
