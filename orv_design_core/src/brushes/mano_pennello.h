#pragma once

// The hand weight of a brush: how a light, normal or heavy hand turns pressure into a mark.

#include <QString>
#include <optional>

#include "orv_design_core/src/brushes/curva_mano.h"

namespace orv {

enum class ManoPennello { leggera, normale, pesante };

QString manoPennelloName(ManoPennello mano);
std::optional<ManoPennello> manoPennelloFromName(const QString& name);

// x clamped to 0..1, then x^0.6 for a light hand, x for a normal one, x^1.6 for a heavy one.
double pressioneConLaMano(ManoPennello mano, double x);
// The curve that draws a hand weight through x = 1/3 and 2/3.
CurvaMano curvaDellaMano(ManoPennello mano);

}  // namespace orv
