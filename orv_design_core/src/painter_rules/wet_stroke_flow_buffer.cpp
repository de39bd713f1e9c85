#include "orv_design_core/src/painter_rules/wet_stroke_flow_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv {

namespace {

constexpr double kReachSquared = 1024;

int byteOf(double channel) {
  return std::clamp(static_cast<int>(std::round(channel * 255)), 0, 255);
}

}  // namespace

void WetStrokeFlowBuffer::record(QPointF position, const QColor& color) {
  if (byteOf(color.alphaF()) <= 3) return;
  QColor opaque = color;
  opaque.setAlpha(255);
  entries_.push_back({position, opaque});
  while (entries_.size() > static_cast<size_t>(kMaxEntries)) entries_.pop_front();
}

std::optional<QColor> WetStrokeFlowBuffer::sampleNear(QPointF position) const {
  if (entries_.empty()) return std::nullopt;
  std::array<double, 4> sums{0, 0, 0, 0};
  double weight = 0;
  for (const Entry& e : entries_) {
    const double dx = e.position.x() - position.x();
    const double dy = e.position.y() - position.y();
    const double d2 = dx * dx + dy * dy;
    if (!(d2 <= kReachSquared)) continue;
    const double w = 1 - std::clamp(d2 / kReachSquared, 0.0, 1.0);
    const std::array<int, 4> bytes{byteOf(e.color.redF()), byteOf(e.color.greenF()), byteOf(e.color.blueF()),
                                   byteOf(e.color.alphaF())};
    for (int c = 0; c < 4; ++c) sums[c] += w * bytes[c];
    weight += w;
  }
  if (weight < 0.000001) return std::nullopt;
  std::array<int, 4> mixed{};
  for (int c = 0; c < 4; ++c) mixed[c] = std::clamp(static_cast<int>(std::round(sums[c] / weight)), 0, 255);
  return QColor(mixed[0], mixed[1], mixed[2], mixed[3]);
}

}  // namespace orv
