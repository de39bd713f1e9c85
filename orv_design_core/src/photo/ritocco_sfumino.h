#pragma once

// Smudge: colour carried along a stroke and laid down with a falloff, straight in RGBA bytes
// (all four bytes of a pixel alike). One brush per stroke; its first touch only loads it.

#include <QPointF>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

class RitoccoSfumino {
 public:
  // Strength clamped to 0..0.98, radius to 1..400 px.
  RitoccoSfumino(double strength, double radius);

  // A whole stroke with a fresh brush; pressures count only when there is one per point.
  static void applica(std::vector<std::uint8_t>& rgba, int width, int height,
                      const std::vector<QPointF>& points, const std::optional<std::vector<double>>& pressures,
                      double radius, double strength);

  // One touch of an ongoing stroke: dabs every quarter radius from the previous point.
  void tocca(std::vector<std::uint8_t>& rgba, int width, int height, QPointF point, double pressure);

  double radius() const { return radius_; }
  double strength() const { return strength_; }

 private:
  void _prendi(const std::vector<std::uint8_t>& rgba, int width, int height, QPointF at);
  void _tocco(std::vector<std::uint8_t>& rgba, int width, int height, int cx, int cy, double pressure);

  double radius_;
  double strength_;
  int ri_;
  int side_;
  std::vector<float> load_;
  std::optional<QPointF> last_;
};

}  // namespace orv
