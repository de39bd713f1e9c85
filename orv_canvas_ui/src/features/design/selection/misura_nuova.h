#pragma once

// The size a typed measure gives an object, and angles in degrees as the transform card
// shows them.

#include <QSizeF>
#include <optional>

namespace orv::ui {

// The smallest side an object is sized to, in pixels.
inline constexpr double kMisuraMinimaPx = 20;

// The new size of an object of `attuale` for a typed height and width in pixels (each
// optional). Keeping proportions the width decides the scale, a height counts only
// without a width; the scale keeps both sides at least 20 and the longest side at most
// `latoMassimo`. Free, each side is clamped to 20..max(latoMassimo, 20).
QSizeF _misuraNuova(QSizeF attuale, std::optional<double> altezza, std::optional<double> larghezza,
                    bool proporzioni, double latoMassimo);

// Degrees within (-180, 180].
double _gradiNormali(double gradi);

}  // namespace orv::ui
