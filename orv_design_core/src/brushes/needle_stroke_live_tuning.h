#pragma once

// The tuning values a needle stroke is drawn with: how frequency, spacing, jitter, dot size
// and opacity, bar spread, speed fade, slow-hand boost and ink depletion are scaled.

#include <QString>
#include <stdexcept>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv {

// Raised by NeedleStrokeLiveTuning::fromJson for a present value of the wrong type.
class NeedleTuningTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct NeedleStrokeLiveTuning {
  double hzScale = 1;
  double spacingScale = 1;
  double spacingMinPx = 0.12;
  double spacingMaxPxPen = 24;
  double spacingMaxPxSim = 38;
  double jitterScale = 1;
  double radiusScale = 1;
  double opacityScale = 1;
  double spreadScale = 1;
  double stampWidthScale = 1;
  double speedFadeStrength = 1;
  double slowBoostStrength = 1;
  double pressureRadiusBlend = 1;
  bool jitterEnabled = true;
  bool speedFadeEnabled = true;
  bool slowBoostEnabled = true;
  double inkSatDecayScale = 1;
  double pressureOpacityBlend = 0;
  double stampAngleJitter = 0;
  double edgeAccumFade = 0.5;
  double skinBleed = 0;

  // One numeric field: its key and the range a tuning file may set.
  struct NumericField {
    const char* key;
    double NeedleStrokeLiveTuning::*member;
    double lower;
    double upper;
  };
  struct FlagField {
    const char* key;
    bool NeedleStrokeLiveTuning::*member;
  };
  static const std::vector<NumericField>& numericFields();
  static const std::vector<FlagField>& flagFields();

  // All 21 keys in field order.
  Json toJson() const;
  // Missing or null keys take their defaults; no bound is applied. Throws
  // NeedleTuningTypeError for a string where a number belongs or a number for a flag.
  static NeedleStrokeLiveTuning fromJson(const Json& map);

  bool operator==(const NeedleStrokeLiveTuning&) const = default;
};

}  // namespace orv
