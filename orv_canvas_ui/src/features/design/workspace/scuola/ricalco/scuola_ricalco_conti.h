#pragma once

// The tracing and machine-practice sheets of the course: strokes resampled at an even step
// along their length, the tracing sheet's dashed guides under the learner's ink. Points are pixels of the
// sheet.

#include <QPointF>
#include <QSizeF>
#include <cstdint>
#include <memory>
#include <vector>

namespace orv {
class Canvas;
}

namespace orv::ui {

using TrattoPx = std::vector<QPointF>;

// One list of points for all the strokes: each stroke's first point, then a point every
// `passo` along it (the distance carried across its joints), and its last point.
std::vector<QPointF> campiona(const std::vector<TrattoPx>& tratti, double passo = 4);

class _RicalcoPainter {
 public:
  // The learner's strokes are the list the page extends while drawing; their point count
  // now is what a later painter compares.
  _RicalcoPainter(std::shared_ptr<const std::vector<TrattoPx>> guide,
                  std::shared_ptr<const std::vector<TrattoPx>> tratti, std::uint32_t colore);

  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const _RicalcoPainter& vecchio) const;
  int puntiUtente() const { return puntiUtente_; }

 private:
  std::shared_ptr<const std::vector<TrattoPx>> guide_;
  std::shared_ptr<const std::vector<TrattoPx>> tratti_;
  std::uint32_t colore_;
  int puntiUtente_ = 0;
};

}  // namespace orv::ui
