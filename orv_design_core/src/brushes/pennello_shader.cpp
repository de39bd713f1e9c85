#include "orv_design_core/src/brushes/pennello_shader.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

double anniLimitati(double anni) {
  return std::isnan(anni) ? 0 : std::clamp(anni, 0.0, 10.0);
}

}  // namespace

double crescitaAnniUv(double anni, double fattore) {
  return anniLimitati(anni) * 0.14 * fattore;
}

double tintaAnniFascio(int impronta, double anni, double spread) {
  if (impronta == 0 || spread < 0.001) return 1;
  const double k = 1 / (1 + 0.14 * anniLimitati(anni));
  return k * k;
}

}  // namespace orv
