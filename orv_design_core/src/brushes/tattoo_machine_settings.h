#pragma once

// One tattoo-machine configuration: needle, voltage, stroke, ink and skin. Owners change it
// in place and share it with whoever samples with it.

#include <QtGlobal>
#include <memory>
#include <optional>

#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

namespace orv {

// Hit frequency of a machine at a voltage, 38..175 Hz.
double tattooMachineHzFromVoltage(double volts);
double _hzLerp(double x0, double y0, double x1, double y1, double x);

struct TattooMachineSettings {
  TattooNeedlePreset needle = TattooNeedlePreset::rl7;
  double voltage = 7;
  double strokeMm = 3.2;
  quint32 color = 0xFF000000;
  double inkDensity = 0.9;
  double skinResistance = 0.5;
  double needleDiameterMm = 0.35;
  // A pen needle: no blowout dots and no release burst.
  bool suppressBlowout = false;
  // Needle diameter in canvas px for the current stroke; filled just before sampling.
  std::optional<double> agoPx;

  static TattooMachineSettings forPenNeedle(quint32 color, TattooNeedlePreset needle,
                                            double needleDiameterMm = 0.35, double strokeMm = 3.2,
                                            double voltage = 11.5);
  // This machine with pen ink density and skin resistance and no blowout.
  TattooMachineSettings simSenzaBlowout() const;

  double voltageNorm() const;
  double cyclesPerSecond() const;
  double diameterScale() const;
  double stampBrushWidth() const;
  double voltageOpacityScale() const;
  // How likely ink blows out under the skin at this pressure, skin and stroke, 0..1.
  static double blowoutRisk(double pressure, double skinResistance, double strokeMm);
  // How deep a hit goes at this pressure and stroke, 0..1.
  static double hitDepth(double pressure, double strokeMm);
};

using TattooMachineSettingsPtr = std::shared_ptr<TattooMachineSettings>;

}  // namespace orv
