#include "orv_design_core/src/brushes/tattoo_machine_settings.h"

#include <algorithm>
#include <cmath>

namespace orv {

double _hzLerp(double x0, double y0, double x1, double y1, double x) {
  if (std::abs(x1 - x0) < 1e-9) return y0;
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

double tattooMachineHzFromVoltage(double volts) {
  const double v = std::isnan(volts) ? 4.0 : std::clamp(volts, 4.0, 12.0);
  double hz;
  if (v <= 7.5)
    hz = _hzLerp(4, 40, 7.5, 120, v);
  else if (v > 9)
    hz = _hzLerp(9, 136, 12, 172, v);
  else
    hz = _hzLerp(7.5, 120, 9, 136, v);
  return std::clamp(hz, 38.0, 175.0);
}

TattooMachineSettings TattooMachineSettings::forPenNeedle(quint32 color, TattooNeedlePreset needle,
                                                          double needleDiameterMm, double strokeMm,
                                                          double voltage) {
  TattooMachineSettings s;
  s.color = color;
  s.needle = needle;
  s.needleDiameterMm = needleDiameterMm;
  s.strokeMm = strokeMm;
  s.voltage = voltage;
  s.inkDensity = 0.92;
  s.skinResistance = 0.52;
  s.suppressBlowout = true;
  return s;
}

TattooMachineSettings TattooMachineSettings::simSenzaBlowout() const {
  return forPenNeedle(color, needle, needleDiameterMm, strokeMm, voltage);
}

double TattooMachineSettings::voltageNorm() const {
  return std::clamp((voltage - 4) / 8, 0.0, 1.0);
}
double TattooMachineSettings::cyclesPerSecond() const {
  return tattooMachineHzFromVoltage(voltage);
}
double TattooMachineSettings::diameterScale() const {
  return std::clamp(needleDiameterMm / 0.35, 0.55, 1.2);
}

double TattooMachineSettings::stampBrushWidth() const {
  return std::clamp(baseDotRadius(needle) * diameterScale() * 2.6 * std::clamp(strokeMm / 3.2, 0.75, 1.35) *
                        (1 + 0.1 * (voltageNorm() - 0.5)),
                    1.2, 48.0);
}

double TattooMachineSettings::voltageOpacityScale() const {
  return std::clamp(inkDensity * (0.65 + 0.35 * voltageNorm()), 0.3, 1.0);
}

double TattooMachineSettings::hitDepth(double p, double mm) {
  const double strokeFactor = std::clamp((mm - 1.8) / 2.7, 0.0, 1.0);
  return std::clamp(0.38 * strokeFactor + 0.62 * std::clamp(p, 0.0, 1.0), 0.0, 1.0);
}

double TattooMachineSettings::blowoutRisk(double p, double skin, double mm) {
  const double strokeFactor = std::clamp((mm - 1.8) / 2.7, 0.0, 1.0);
  const double depth = hitDepth(p, mm);
  const double off = std::abs(depth - 0.52);
  const double deep = std::clamp(depth - 0.68, 0.0, 1.0);
  return std::clamp(0.52 * p + 0.28 * strokeFactor + 0.42 * deep + 0.18 * (1 - std::clamp(skin, 0.0, 1.0)) -
                        0.12 * (1 - off / 0.48),
                    0.0, 1.0);
}

}  // namespace orv
