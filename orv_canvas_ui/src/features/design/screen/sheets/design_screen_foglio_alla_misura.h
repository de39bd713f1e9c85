#pragma once

// Which size the sheets are laid out for: the space follows the canvas area until a sheet
// holds a drawing, and a project laid out on another screen is carried to this one.

#include <QPointF>
#include <QSizeF>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenFoglioAllaMisura {
 public:
  explicit DesignScreenFoglioAllaMisura(DesignScreenState& state) : s_(state) {}

  MisuraDelFoglio& _misuraFoglio() { return s_._misuraDelFoglio; }
  // The sheet space for a layout of the canvas area of this size.
  QSizeF _spazioPerIFogli(QSizeF area);
  bool _ceUnDisegnoSuiFogli() const;
  // Rescales every sheet without a fixed frame from its stored paint size to this screen.
  void _portaIFogliAQuestoSchermo();
  // A scene point moved with the last fit of the active sheet.
  QPointF _portaPuntoDiScena(QPointF point) const;
  QSizeF _schermoVero() const;
  // A loaded project is adapted to this screen now, or at the first layout.
  void _portaIlProgettoAQuestoSchermo();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
