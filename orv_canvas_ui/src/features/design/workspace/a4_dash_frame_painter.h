#pragma once

// The dashed frame that outlines a sheet on the canvas: a wide soft band, a dashed border
// 2 px inside, and thin lines splitting it into the A4 portrait pages it prints on.

#include <QSizeF>
#include <cstdint>

namespace orv {
class Canvas;
}

namespace orv::ui {

struct A4Pages {
  int columns = 1;
  int rows = 1;
  friend bool operator==(const A4Pages&, const A4Pages&) = default;
};

// ceil(width / 210) by ceil(height / 297), each within 1..16.
A4Pages a4PagesFor(double widthMm, double heightMm);

struct A4DashFramePainter {
  std::uint32_t dashColor = 0;
  std::uint32_t bandColor = 0;
  double widthMm = 210;
  double heightMm = 297;

  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const A4DashFramePainter& previous) const { return !(*this == previous); }
  friend bool operator==(const A4DashFramePainter&, const A4DashFramePainter&) = default;
};

}  // namespace orv::ui
