#pragma once

namespace orv::ui {

// What the fine adjustment ruler adjusts: the rotation in degrees, or the horizontal or
// vertical position of the centre in millimetres.
enum class TipoScala { giro, spostaX, spostaY };

// The value the ruler shows.
struct ValoreScala {
  TipoScala tipo = TipoScala::giro;
  double valore = 0;
  friend bool operator==(const ValoreScala&, const ValoreScala&) = default;
};

}  // namespace orv::ui
