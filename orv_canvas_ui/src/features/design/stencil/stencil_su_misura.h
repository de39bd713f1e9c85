#pragma once

// A design measured for a limb: the girths along it, where the paper is cut (the seam) and
// how much it overlaps there (the flap); whether such a limb can be spread flat, and the
// design bent onto the limb's paper development so the printed stencil lies flat on the
// skin. Pure: the bending runs on a worker.

#include <QImage>
#include <QSizeF>
#include <optional>
#include <vector>

namespace orv::ui {

// One measured girth: the height along the design from its top edge, and the circumference
// there, both in cm.
struct GiroMisurato {
  double altezzaCm = 0;
  double giroCm = 0;
  friend bool operator==(const GiroMisurato&, const GiroMisurato&) = default;
};

struct StencilSuMisura {
  QSizeF disegnoCm;
  // By height, lowest first.
  std::vector<GiroMisurato> giri;
  // A fraction of the girth, 0..1.
  double cucitura = 0;
  // 0..5 cm.
  double lembo = 0;

  // The girths sorted by height, the seam's fractional part (0 when not finite) and the flap
  // within 0..5 cm (0 when not finite).
  static StencilSuMisura perGiri(QSizeF disegnoCm, std::vector<GiroMisurato> giri, double cucitura,
                                 double lembo);
  // Two or more positive girths at heights rising by at least 0.1 cm, a design no wider than
  // its middle girth plus 0.05 cm, and a limb whose radius stays positive and whose slope
  // stays below 1 at 41 heights along the design.
  bool valido() const;
  // The design goes all the way round at its middle height.
  bool giroIntero() const;
  bool piuLargoDelGiro() const;
  // The girth at the design's middle height, between the measured ones.
  double giroMedioCm() const;
  // The girth at a height, linear between the measured ones and held beyond them.
  double giroA(double altezzaCm) const;
};

// The bent design and the size of its paper.
struct StencilPiegato {
  QImage immagine;
  QSizeF cartaCm;
};

// The design (its whole picture standing for `disegnoCm`) bent onto the development of the
// cone through the top and bottom girths, straight when they are equal, at most 4096 pixels
// on the long side; cut at the seam and grown by the flap when it goes all the way round.
// None for a measurement that is not valid or a picture under 2 x 2 pixels.
std::optional<StencilPiegato> piegaPerStencil(const QImage& immagine, const StencilSuMisura& misura);

}  // namespace orv::ui
