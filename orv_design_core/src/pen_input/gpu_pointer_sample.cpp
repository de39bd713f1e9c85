#include "orv_design_core/src/pen_input/gpu_pointer_sample.h"

#include <QString>

namespace orv {

std::string toString(const GpuPointerSample& s) {
  return QStringLiteral("GpuPointerSample(%1, %2, p:%3, t:%4, az:%5, @%6)")
      .arg(s.x)
      .arg(s.y)
      .arg(s.pressure)
      .arg(s.tilt)
      .arg(s.azimuth)
      .arg(s.timestampSec)
      .toStdString();
}

}  // namespace orv
