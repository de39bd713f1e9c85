#pragma once

// The quick-shape hold tracker: watches whether the pen comes to rest at the end of a
// stroke long enough, and far enough from where it started, to offer a quick shape. One
// per editor, reused for every stroke.

#include <QPointF>
#include <cstdint>
#include <optional>

namespace orv {

// A bounding box as its two corners; a single point is a box of size 0.
struct HoldBox {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
  friend bool operator==(const HoldBox&, const HoldBox&) = default;
};

// Lengths are in scene units; the thresholds are screen pixels, compared after scaling
// scene lengths by the view scale.
struct QuickShapeHoldTracker {
  int holdMs = 1500;
  double windowPx = 8.0;
  double cancelPx = 16.0;
  double minStrokePx = 18.0;
  HoldBox strokeBox;
  HoldBox windowBox;
  // Microseconds since the epoch of the window's last restart.
  std::optional<std::int64_t> windowStart;
  // Points fed when the window last restarted; the later ones are the resting tail.
  int pointsBeforePause = 0;
  double viewScale = 1.0;
  std::optional<QPointF> anchor;
  bool held = false;
  bool started = false;

  // Feeds one point: count is the number of points fed so far, scale the view scale.
  void muovi(std::int64_t nowUs, QPointF point, int count, double scale);
  // True once the pen has rested for holdMs on a stroke big enough.
  bool tick(std::int64_t nowUs);
  void _riparti(std::int64_t nowUs, QPointF point, int count);
  // Clears the progress of one stroke; the hold time, distances and view scale stay.
  void reset();
};

}  // namespace orv
