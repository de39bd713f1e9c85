#include "orv_design_core/src/brushes/needle_stroke_live_tuning.h"

#include "platform/src/json/json.h"

namespace orv {

using T = NeedleStrokeLiveTuning;

const std::vector<T::NumericField>& T::numericFields() {
  static const std::vector<NumericField> fields = {
      {"hzScale", &T::hzScale, 0.15, 3.5},
      {"spacingScale", &T::spacingScale, 0.2, 3.0},
      {"spacingMinPx", &T::spacingMinPx, 0.05, 5.0},
      {"spacingMaxPxPen", &T::spacingMaxPxPen, 1.0, 64.0},
      {"spacingMaxPxSim", &T::spacingMaxPxSim, 1.0, 64.0},
      {"jitterScale", &T::jitterScale, 0.0, 3.0},
      {"radiusScale", &T::radiusScale, 0.2, 3.0},
      {"opacityScale", &T::opacityScale, 0.0, 2.0},
      {"spreadScale", &T::spreadScale, 0.2, 3.0},
      {"stampWidthScale", &T::stampWidthScale, 0.1, 3.0},
      {"speedFadeStrength", &T::speedFadeStrength, 0.0, 3.0},
      {"slowBoostStrength", &T::slowBoostStrength, 0.0, 3.0},
      {"pressureRadiusBlend", &T::pressureRadiusBlend, 0.0, 1.5},
      {"inkSatDecayScale", &T::inkSatDecayScale, 0.0, 5.0},
      {"pressureOpacityBlend", &T::pressureOpacityBlend, 0.0, 1.0},
      {"stampAngleJitter", &T::stampAngleJitter, 0.0, 1.0},
      {"edgeAccumFade", &T::edgeAccumFade, 0.0, 1.0},
      {"skinBleed", &T::skinBleed, 0.0, 1.0},
  };
  return fields;
}

const std::vector<T::FlagField>& T::flagFields() {
  static const std::vector<FlagField> fields = {
      {"jitterEnabled", &T::jitterEnabled},
      {"speedFadeEnabled", &T::speedFadeEnabled},
      {"slowBoostEnabled", &T::slowBoostEnabled},
  };
  return fields;
}

Json T::toJson() const {
  Json j = Json::object();
  j["hzScale"] = hzScale;
  j["spacingScale"] = spacingScale;
  j["spacingMinPx"] = spacingMinPx;
  j["spacingMaxPxPen"] = spacingMaxPxPen;
  j["spacingMaxPxSim"] = spacingMaxPxSim;
  j["jitterScale"] = jitterScale;
  j["radiusScale"] = radiusScale;
  j["opacityScale"] = opacityScale;
  j["spreadScale"] = spreadScale;
  j["stampWidthScale"] = stampWidthScale;
  j["speedFadeStrength"] = speedFadeStrength;
  j["slowBoostStrength"] = slowBoostStrength;
  j["pressureRadiusBlend"] = pressureRadiusBlend;
  j["jitterEnabled"] = jitterEnabled;
  j["speedFadeEnabled"] = speedFadeEnabled;
  j["slowBoostEnabled"] = slowBoostEnabled;
  j["inkSatDecayScale"] = inkSatDecayScale;
  j["pressureOpacityBlend"] = pressureOpacityBlend;
  j["stampAngleJitter"] = stampAngleJitter;
  j["edgeAccumFade"] = edgeAccumFade;
  j["skinBleed"] = skinBleed;
  return j;
}

T T::fromJson(const Json& map) {
  T t;
  if (!map.is_object()) throw NeedleTuningTypeError("needle tuning: not an object");
  for (const NumericField& f : numericFields()) {
    auto it = map.find(f.key);
    if (it == map.end() || it->is_null()) continue;
    if (!it->is_number())
      throw NeedleTuningTypeError(std::string("needle tuning: ") + f.key + " is not a number");
    t.*f.member = it->get<double>();
  }
  for (const FlagField& f : flagFields()) {
    auto it = map.find(f.key);
    if (it == map.end() || it->is_null()) continue;
    if (!it->is_boolean())
      throw NeedleTuningTypeError(std::string("needle tuning: ") + f.key + " is not a flag");
    t.*f.member = it->get<bool>();
  }
  return t;
}

}  // namespace orv
