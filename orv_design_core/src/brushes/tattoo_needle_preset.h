#pragma once

// The 48 needle groupings the studio simulates, their five families and what the rest of
// the system reads from a grouping: count, label, codes, brush ids, dot radius, bar spread,
// tip footprint and bundle layout.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/needle_track_config.h"

namespace orv {

enum class NeedleFamily { rl, rs, rm, mg, fl };
inline constexpr int kNeedleFamilyCount = 5;

// The shape class of a tip; follows the family one to one in the same order.
enum class NeedleTipFootprint { roundLiner, roundShader, roundMagnum, flatMagnum, flatSingle };

// Declaration order is part of the contract: every list of all presets runs in it.
enum class TattooNeedlePreset {
  rl3,
  rl5,
  rl7,
  rl9,
  rl11,
  rl14,
  rs5,
  rs7,
  rs11,
  rs18,
  rm7,
  rm9,
  rm11,
  mg7,
  mg9,
  mg13,
  fm5,
  fm7,
  fm11,
  fm18,
  rs9,
  rs14,
  rm13,
  rm15,
  rm17,
  rm19,
  rm21,
  rm23,
  rm25,
  rm27,
  rm31,
  rm35,
  rm41,
  rm49,
  mg5,
  mg11,
  mg15,
  mg17,
  mg19,
  mg23,
  mg27,
  mg31,
  fl5,
  fl7,
  fl9,
  fl11,
  fl13,
  fl15,
};
inline constexpr int kNeedlePresetCount = 48;

// Every preset in declaration order.
const std::array<TattooNeedlePreset, kNeedlePresetCount>& allNeedlePresets();

// "rl7"; "TattooNeedlePreset.rl7"; "NeedleFamily.rl"; "NeedleTipFootprint.roundLiner".
QString presetName(TattooNeedlePreset preset);
QString toString(TattooNeedlePreset preset);
QString toString(NeedleFamily family);
QString toString(NeedleTipFootprint footprint);
std::optional<TattooNeedlePreset> needlePresetFromName(const QString& name);

// RL, RS, RM, MG, F.
QString familyDisplayCode(NeedleFamily family);
int familyIndex(NeedleFamily family);

// Preset properties.
NeedleFamily family(TattooNeedlePreset preset);
int needleCount(TattooNeedlePreset preset);
QString label(TattooNeedlePreset preset);
QString industryCode(TattooNeedlePreset preset);
QString penBrushId(TattooNeedlePreset preset);
QString machineBrushId(TattooNeedlePreset preset);
NeedleTipFootprint tipFootprint(TattooNeedlePreset preset);
double baseDotRadius(TattooNeedlePreset preset);
double barSpreadPx(TattooNeedlePreset preset);
std::vector<NeedleTrackConfig> trackConfigs(TattooNeedlePreset preset);
bool isRoundLiner(TattooNeedlePreset preset);
bool isLegacy(TattooNeedlePreset preset);
bool usesRlEngineParity(TattooNeedlePreset preset);

// Family operations: the pickers' non-legacy presets in ascending count.
const std::vector<TattooNeedlePreset>& familyPresets(NeedleFamily family);
std::vector<int> availableCounts(NeedleFamily family);
int penSliderMaxCount(NeedleFamily family);
int penCountForSlider(NeedleFamily family, double slider);
TattooNeedlePreset presetForCount(NeedleFamily family, int count);

// Every pen needle tip, of whatever family.
bool isPenRoundLinerTipBrushId(const std::optional<QString>& brushId);
// Ids the CPU renderer draws as discrete needle tips.
bool isDiscreteNeedleTipBrushId(const std::optional<QString>& brushId);

}  // namespace orv
