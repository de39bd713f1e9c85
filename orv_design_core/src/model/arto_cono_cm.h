#pragma once

// The limb an image is meant to sit on, as a truncated cone in centimetres.

namespace orv {

struct ArtoConoCm {
  // Girth at the upper and at the lower edge of the band, and the band's height.
  double sopra = 0;
  double sotto = 0;
  double alt = 0;

  // Every field finite and above 0.
  bool valido() const { return _positivo(sopra) && _positivo(sotto) && _positivo(alt); }
  static bool _positivo(double v);

  // A NaN field never compares equal.
  friend bool operator==(const ArtoConoCm&, const ArtoConoCm&) = default;
};

}  // namespace orv
