#pragma once

// A design measured for a limb: the girths along it, where the paper is cut (the seam) and
// how much it overlaps there (the flap); whether such a limb can be spread flat, the paper
// development of the design on it, and the design bent onto that paper so the printed
// stencil lies flat on the skin. The girths can also be read off the 3D body under the
// design. Pure: the bending runs on a worker.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/geometria_metro.h"

namespace orv::ui {

// One measured girth: the height along the design from its top edge, and the circumference
// there, both in cm.
struct GiroMisurato {
  double altezzaCm = 0;
  double giroCm = 0;
  friend bool operator==(const GiroMisurato&, const GiroMisurato&) = default;
};

struct StencilSuMisura {
  // The width runs round the limb, the height along it.
  QSizeF disegnoCm;
  // By height, lowest first; empty only when the caller passed none (then nothing is valid).
  std::vector<GiroMisurato> giri;
  // The fraction of the design's width that falls at the paper's left edge, 0..1.
  double cucitura = 0;
  // The overlap added after a full turn, 0..5 cm.
  double lembo = 0;

  // The girths sorted by height, the seam's fractional part (0 when not finite) and the flap
  // within 0..5 cm (0 when not finite).
  static StencilSuMisura perGiri(QSizeF disegnoCm, std::vector<GiroMisurato> giri, double cucitura,
                                 double lembo);

  // The radius at a height: one girth's everywhere, else linear between the measured ones
  // and extended along the first and last stretch beyond them; 0 without girths.
  double raggioCm(double altezzaCm) const;
  // How fast the radius grows per cm of height there, between the stretches' middles.
  double pendenza(double altezzaCm) const;
  // The girth at the design's middle height.
  double giroMedioCm() const;
  // How much of the girth the design's width covers, at most 1.
  double frazioneDelGiro() const;
  bool giroIntero() const;
  bool piuLargoDelGiro() const;
  // A positive design on finite girths at heights at least 0.1 cm apart, no wider than its
  // middle girth plus 0.05 cm, on a limb whose radius stays positive and whose slope stays
  // below 1 at 41 heights along the design.
  bool valido() const;
  // Valid, and its girths along the design differ by more than 0.6 cm: laid as an arc.
  bool curva() const;
  // How far along the width the paper runs, in design widths: past 1 by the flap when the
  // design goes all the way round.
  double finoA() const;
  // The paper point in cm of the design point at fraction u of its width and at that height.
  QPointF sullaCarta(double u, double altezzaCm) const;
  // The paper's extent in cm; the zero rectangle when not valid.
  QRectF cartaCm() const;
};

// The bent design and the size of its paper.
struct StencilPiegato {
  QImage immagine;
  QSizeF cartaCm;
};

// The design (its whole picture standing for `disegnoCm`) laid on its paper development,
// at most 4096 pixels on the long side; wrapped past the seam when it goes all the way
// round, with a dashed line where the flap begins. None for a fit that is not valid or a
// picture not above 1 x 1 pixels.
std::optional<StencilPiegato> piegaPerStencil(const QImage& immagine, const StencilSuMisura& misura);

// Three girths (at the design's top, middle and bottom, rounded to 0.1 cm) read off the
// tape geometry of the body the design lies on: nothing when the limb's axis is seen at
// under 90% of its length, runs more than 20° from the design's vertical, or misses the
// design's centre. toSheet maps a mesh point to sheet pixels (non-finite when it cannot).
std::optional<std::vector<GiroMisurato>> giriDalCorpo(const std::function<QPointF(const Vettore3&)>& toSheet,
                                                      const QRectF& designRect,
                                                      const GeometriaMetro& geometria, double cmPerUnit,
                                                      double pxPerCm);

}  // namespace orv::ui
