#include "orv_design_core/src/pen_input/stylus_input_profile.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

constexpr double kNoPressure = 0.45;

struct ProfileRow {
  double pressureExponent;
  double tiltFactor;
  const char* labelKey;
};

ProfileRow rowOf(StylusInputProfile profile) {
  switch (profile) {
    case StylusInputProfile::applePencil:
      return {1.0, 1.0, "design.stylus_profile_apple"};
    case StylusInputProfile::samsungSPen:
      return {0.88, 1.05, "design.stylus_profile_samsung"};
    case StylusInputProfile::microsoftSurface:
      return {0.9, 1.02, "design.stylus_profile_surface"};
    case StylusInputProfile::wacomLike:
      return {1.06, 0.95, "design.stylus_profile_wacom"};
    case StylusInputProfile::generic:
      return {0.86, 1.08, "design.stylus_profile_generic"};
  }
  return {0.9, 1.02, "design.stylus_profile_surface"};
}

}  // namespace

StylusInputProfile stylusInputProfileFromIndex(std::optional<qint64> index) {
  if (!index || *index < 0 || *index > 4) return StylusInputProfile::microsoftSurface;
  return static_cast<StylusInputProfile>(*index);
}

int stylusInputProfileIndex(StylusInputProfile profile) {
  return static_cast<int>(profile);
}

QString stylusInputProfileLabelKey(StylusInputProfile profile) {
  return QString::fromLatin1(rowOf(profile).labelKey);
}

double remapStylusPressure(StylusInputProfile profile, double pressure) {
  const double p = std::clamp(pressure, 0.0, 1.0);
  if (profile == StylusInputProfile::applePencil) return p;
  const double q = std::pow(p, rowOf(profile).pressureExponent);
  return profile == StylusInputProfile::wacomLike ? std::clamp(q, 0.0, 1.0) : q;
}

double _stylusCurve(StylusInputProfile profile, double pressure, double curveExponent) {
  const double q = remapStylusPressure(profile, pressure);
  const double k = std::isfinite(curveExponent) ? std::clamp(curveExponent, 0.5, 4.0) : 2.0;
  return std::clamp(1.0 - std::pow(1.0 - q, k), 0.04, 1.0);
}

double strokePressure01(PointerDeviceKind kind, StylusInputProfile profile, double curveExponent,
                        double pressureMax, double rawPressure) {
  const bool stylus = isStylusKind(kind);
  const double raw = std::isfinite(rawPressure) ? rawPressure : 0.0;
  double p = kNoPressure;
  if (raw > 0.0) {
    const double divisor = (std::isfinite(pressureMax) && pressureMax > 1.0) ? pressureMax * 0.72 : 1.0;
    p = std::clamp(raw / divisor, 0.05, 1.0);
    if (!stylus) return p;
  } else if (!stylus) {
    return kNoPressure;
  }
  return _stylusCurve(profile, p, curveExponent);
}

double remapStylusTilt01(StylusInputProfile profile, double tilt01, double tiltGain) {
  return std::clamp(
      std::clamp(tilt01, 0.0, 1.0) * std::clamp(tiltGain, 0.35, 1.85) * rowOf(profile).tiltFactor, 0.0, 1.0);
}

double strokeTilt01(PointerDeviceKind kind, StylusInputProfile profile, double tiltGain, double tiltRadians) {
  const double t = std::isfinite(tiltRadians) ? std::clamp(tiltRadians / 1.2, 0.0, 1.0) : 0.0;
  return isStylusKind(kind) ? remapStylusTilt01(profile, t, tiltGain) : t;
}

double stylusAzimuthFromPointer(const PointerEvent& event) {
  if (!isStylusKind(event.kind)) return 0.0;
  return std::isfinite(event.orientation) ? event.orientation : 0.0;
}

double zoomAwareMinDistance(double minDistancePx, double viewScale) {
  const double scale = (std::isfinite(viewScale) && viewScale > 0.001) ? viewScale : 1.0;
  return std::clamp(minDistancePx / scale, 0.2, 32.0);
}

}  // namespace orv
