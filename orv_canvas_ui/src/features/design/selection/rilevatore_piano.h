#pragma once

// The classifier of a slow finger adjustment of the selection: it tells a careful turn
// from a careful move along one axis, for the fine adjustment ruler.

#include <QPointF>
#include <cstdint>
#include <optional>

#include "orv_canvas_ui/src/features/design/selection/tipo_scala.h"

namespace orv::ui {

struct RilevatorePiano {
  // Milliseconds of the previous sample.
  std::optional<std::int64_t> ultimoTempo;
  // Degrees.
  double ultimoAngolo = 0;
  // Millimetres on the sheet.
  QPointF ultimaPosizione{0, 0};
  // Milliseconds spent turning slowly, and moving slowly without turning.
  std::int64_t tempoGiro = 0;
  std::int64_t tempoSposta = 0;
  // Fixed once recognised.
  std::optional<TipoScala> tipo;
  double totaleAngolo = 0;
  double totaleX = 0;
  double totaleY = 0;
};

}  // namespace orv::ui
