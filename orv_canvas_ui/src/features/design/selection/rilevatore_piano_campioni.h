#pragma once

// What the slow-adjustment detector does with its samples: feeding one, clearing it after
// a decision, and the rule of the totals where it recognised nothing.

#include <QPointF>
#include <cstdint>
#include <optional>

#include "orv_canvas_ui/src/features/design/selection/rilevatore_piano.h"

namespace orv::ui {

// One sample at `tempo` ms of the centre in millimetres and the angle in degrees. Samples
// more than 500 ms apart, or not later, only become the previous sample.
void campione(RilevatorePiano& rilevatore, std::int64_t tempo, QPointF centro, double angolo);
// Clears the last time, both times, the kind and the totals; the last angle and position
// stay.
void azzera(RilevatorePiano& rilevatore);
// A turn of 0.5 degrees in all, else a move of 0.5 mm in all along the axis that moved more.
std::optional<TipoScala> tipoDaiTotali(const RilevatorePiano& rilevatore);

}  // namespace orv::ui
