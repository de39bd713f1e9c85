#include "orv_design_core/src/brushes/mano_pennello.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

double esponente(ManoPennello mano) {
  switch (mano) {
    case ManoPennello::leggera:
      return 0.6;
    case ManoPennello::pesante:
      return 1.6;
    case ManoPennello::normale:
      break;
  }
  return 1.0;
}

}  // namespace

QString manoPennelloName(ManoPennello mano) {
  switch (mano) {
    case ManoPennello::leggera:
      return QStringLiteral("leggera");
    case ManoPennello::pesante:
      return QStringLiteral("pesante");
    case ManoPennello::normale:
      break;
  }
  return QStringLiteral("normale");
}

std::optional<ManoPennello> manoPennelloFromName(const QString& name) {
  for (ManoPennello m : {ManoPennello::leggera, ManoPennello::normale, ManoPennello::pesante}) {
    if (manoPennelloName(m) == name) return m;
  }
  return std::nullopt;
}

double pressioneConLaMano(ManoPennello mano, double x) {
  const double p = std::clamp(x, 0.0, 1.0);
  if (mano == ManoPennello::normale) return p;
  return std::pow(p, esponente(mano));
}

CurvaMano curvaDellaMano(ManoPennello mano) {
  const double e = esponente(mano);
  return CurvaMano{1.0 / 3, std::pow(1.0 / 3, e), 2.0 / 3, std::pow(2.0 / 3, e)};
}

}  // namespace orv
