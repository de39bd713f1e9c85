#pragma once

// Which size the sheets are laid out for on this screen: the area of the last layout, the
// frozen space while the sheets hold a drawing, a pending fit of a loaded project, and the
// factor of the last fit of the active sheet.

#include <QSizeF>
#include <optional>

namespace orv::ui {

struct MisuraDelFoglio {
  std::optional<QSizeF> schermoVisto;
  std::optional<QSizeF> spazioFermo;
  bool daPortare = false;
  std::optional<double> fattore;
};

}  // namespace orv::ui
