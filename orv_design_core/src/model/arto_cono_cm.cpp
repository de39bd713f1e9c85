#include "orv_design_core/src/model/arto_cono_cm.h"

#include <cmath>

namespace orv {

bool ArtoConoCm::_positivo(double v) {
  return std::isfinite(v) && v > 0;
}

}  // namespace orv
