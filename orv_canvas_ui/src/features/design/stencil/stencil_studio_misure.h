#pragma once

// The small rules the stencil studio's panels share: the girth of a limb along a stencil,
// how lengths read on screen, the scale the line check measures at, and the nearest of
// the offered AI stencil choices.

#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/canvas/geometry/griglia_deformazione.h"

namespace orv::ui {

// One girth along a stencil on a limb: its position (0 at the stencil's top, 1 at its
// bottom, not clamped) and the girth in cm, none when the field was left empty.
struct GiroSulCorpo {
  double posizione = 0;
  std::optional<double> giro;
};

// The girth in cm at position `t`: between the measured girths (those above 0) linearly,
// the nearest one beyond them; without any, the body part's own profile of top, middle and
// bottom girths.
double giroAllaPosizione(const std::vector<GiroSulCorpo>& giri, ParteDelCorpo parte, double t);

// "24,5 cm", or "— cm" without a girth.
QString etichettaGiro(std::optional<double> giro);
// Millimetres with a decimal comma: one decimal when that is exact ("0,3"), else two
// ("0,25").
QString mmLeggibili(double mm);
// A typed number: commas read as points, blanks around it ignored; none when it does not
// parse.
std::optional<double> leggiNumeroDigitato(const QString& text);
// One decimal with a point ("4.0"), as the panels fill their fields.
QString cmUnaCifra(double cm);

// The long side in pixels the line check measures a design of that length at: 12 pixels a
// millimetre, at most 2400 pixels; the image's own side when the length is not above 0.
int latoControlloLinee(double lunghezzaCm, int latoPx);
// How far each thin-line pixel grows in the red picture of a mask of that size.
int raggioMascheraRossa(int larghezza, int altezza);

// The shading styles of an AI stencil and the realism each stands for.
enum class OmbreStencil { lineArt, hatched, realism };
double realismoDi(OmbreStencil ombre);
// The style whose realism is nearest; ties and values that are no number keep the earlier.
OmbreStencil ombreStencilPiuVicine(double realismo);
// "OmbreStencil.hatched", ...
QString ombreStencilText(OmbreStencil ombre);
// The offered AI line weights, in order, and the one nearest to a weight (ties to the
// earlier).
inline constexpr double kPesiLineaStencil[3] = {0.15, 0.5, 0.85};
double pesoLineaPiuVicino(double peso);

}  // namespace orv::ui
