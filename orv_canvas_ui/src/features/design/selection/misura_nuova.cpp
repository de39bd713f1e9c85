#include "orv_canvas_ui/src/features/design/selection/misura_nuova.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

QSizeF _misuraNuova(QSizeF attuale, std::optional<double> altezza, std::optional<double> larghezza,
                    bool proporzioni, double latoMassimo) {
  const double w = attuale.width();
  const double h = attuale.height();
  const double altaVoluta = altezza.value_or(h);
  if (proporzioni) {
    const double largaVoluta = larghezza ? *larghezza : (altezza ? altaVoluta * w / h : w);
    const double minima = std::max(kMisuraMinimaPx / w, kMisuraMinimaPx / h);
    const double massima = std::max(minima, latoMassimo / std::max(w, h));
    const double scala = std::clamp(largaVoluta / w, minima, massima);
    return {w * scala, h * scala};
  }
  const double limite = std::max(latoMassimo, kMisuraMinimaPx);
  return {std::clamp(larghezza.value_or(w), kMisuraMinimaPx, limite),
          std::clamp(altaVoluta, kMisuraMinimaPx, limite)};
}

double _gradiNormali(double gradi) {
  double m = std::fmod(gradi, 360.0);
  if (m < 0) m += 360.0;
  if (m > 180) m -= 360.0;
  if (m <= -180) m += 360.0;
  return m;
}

}  // namespace orv::ui
