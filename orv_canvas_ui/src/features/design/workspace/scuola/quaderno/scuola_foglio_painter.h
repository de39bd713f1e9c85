#pragma once

// The painter of the freehand sheets (notebook and free drawing): a light sheet with a dot
// grid and the strokes, in unit coordinates scaled to the size painted, in one dark ink.

#include <QSizeF>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno_dati.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

class FoglioPainter {
 public:
  // The live stroke grows in place: its point count now is what a later painter compares.
  FoglioPainter(std::shared_ptr<const std::vector<TrattoFoglio>> tratti,
                std::shared_ptr<const TrattoFoglio> vivo);

  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const FoglioPainter& vecchio) const;

  // The ink's width on a sheet of this size.
  static double larghezzaInchiostro(QSizeF size);

 private:
  std::shared_ptr<const std::vector<TrattoFoglio>> tratti_;
  std::shared_ptr<const TrattoFoglio> vivo_;
  int puntiVivi_ = -1;
};

}  // namespace orv::ui
