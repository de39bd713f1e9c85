#pragma once

// The brush card bound to the editor: what the pen's size reads as on the sheet (pixels
// per millimetre, the width in millimetres), the card of one brush with the pen's values,
// duplicating a brush from it, and the bucket's options bound to the bucket's state.

#include <QString>
#include <QWidget>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/widgets/bolla_misura.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_scheda.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_secchiello.h"

namespace orv::ui {

// A width in millimetres as the slider shows it, with " mm": one decimal from 1 mm up,
// below that two with a trailing zero dropped; a decimal comma unless the language is English.
QString millimetriDelCursore(double mm, bool english);

class DesignScreenPennelloScheda {
 public:
  explicit DesignScreenPennelloScheda(DesignScreenState& state) : s_(state) {}

  // The active canvas width over its sheet's width; a sheet of no width counts 40 px/cm.
  // None while the canvas has no width.
  std::optional<double> _pxPerMmDelFoglio() const;
  // The pen width in millimetres with " mm"; none without the sheet's pixels per millimetre.
  std::optional<QString> _mmDelCursore() const;

  // The measure bubble of the size slider: the pen width in millimetres (1 px per mm without
  // a scale), its size on screen, the pen colour and the paper the sheet matches.
  BollaMisura::Valori _bollaDelCursore() const;
  // The card's values for a brush id, from the registry and the pen.
  PennelloScheda::Input _inputDellaScheda(const QString& brushId);
  // The card of a brush, keyed "scheda-" and the id.
  QWidget* _schedaPennello(const QString& brushId);
  // Copies the brush as an own brush, makes the copy current and opens its card.
  void _duplicaDallaScheda(const QString& brushId);
  // Every layer but the active one, topmost first; the guide unless it is the active layer.
  PannelloSecchiello::Props _propsDelSecchiello();
  QWidget* _pannelloSecchiello();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
