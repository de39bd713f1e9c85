#pragma once

// Stylus families and the pure functions that shape raw pen data into the pressure, tilt
// and azimuth of a stroke sample.

#include <QString>
#include <optional>

#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv {

enum class StylusInputProfile { applePencil, samsungSPen, microsoftSurface, wacomLike, generic };

inline constexpr const char* kStylusProfilePrefKey = "orv_canvas_stylus_profile";

// The stored index; an absent or out-of-range index reads as microsoftSurface.
StylusInputProfile stylusInputProfileFromIndex(std::optional<qint64> index);
int stylusInputProfileIndex(StylusInputProfile profile);
QString stylusInputProfileLabelKey(StylusInputProfile profile);

// Profile-specific pressure response; 0..1.
double remapStylusPressure(StylusInputProfile profile, double pressure);
// The profile remap followed by the gain curve 1 - (1 - q)^k; 0.04..1.
double _stylusCurve(StylusInputProfile profile, double pressure, double curveExponent);
double strokePressure01(PointerDeviceKind kind, StylusInputProfile profile, double curveExponent,
                        double pressureMax, double rawPressure);

double remapStylusTilt01(StylusInputProfile profile, double tilt01, double tiltGain);
double strokeTilt01(PointerDeviceKind kind, StylusInputProfile profile, double tiltGain, double tiltRadians);

double stylusAzimuthFromPointer(const PointerEvent& event);

// Minimum sample spacing in canvas units for a spacing given in screen pixels; 0.2..32.
double zoomAwareMinDistance(double minDistancePx, double viewScale);

}  // namespace orv
