#pragma once

// What the pen's size reads as on the sheet: the sheet's pixels per millimetre and the pen
// width as millimetres, for the size slider beside the sheet.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

// A width in millimetres as the slider shows it: one decimal from 1 mm up, below that two
// with a trailing zero dropped; a decimal comma unless the language is English.
QString millimetriDelCursore(double mm, bool english);

class DesignScreenPennelloScheda {
 public:
  explicit DesignScreenPennelloScheda(DesignScreenState& state) : s_(state) {}

  // The active canvas width over its sheet's width in millimetres; none while either is unknown.
  std::optional<double> _pxPerMmDelFoglio() const;
  // The pen width in millimetres with " mm"; none without the sheet's pixels per millimetre.
  std::optional<QString> _mmDelCursore() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
