#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

constexpr std::array<const char*, kNeedlePresetCount> kNames = {
    "rl3",  "rl5",  "rl7",  "rl9",  "rl11", "rl14", "rs5",  "rs7",  "rs11", "rs18", "rm7",  "rm9",
    "rm11", "mg7",  "mg9",  "mg13", "fm5",  "fm7",  "fm11", "fm18", "rs9",  "rs14", "rm13", "rm15",
    "rm17", "rm19", "rm21", "rm23", "rm25", "rm27", "rm31", "rm35", "rm41", "rm49", "mg5",  "mg11",
    "mg15", "mg17", "mg19", "mg23", "mg27", "mg31", "fl5",  "fl7",  "fl9",  "fl11", "fl13", "fl15"};

// Dot radius and bar spread of the first twenty presets; these win over the family rules.
constexpr int kFixedCount = 20;
constexpr std::array<double, kFixedCount> kFixedDotRadius = {0.82, 0.94, 1.06, 1.16, 1.22, 1.28, 0.94,
                                                             1.06, 1.22, 1.28, 1.06, 1.16, 1.22, 1.06,
                                                             1.16, 1.28, 1.22, 1.32, 1.52, 1.58};
constexpr std::array<double, kFixedCount> kFixedBarSpread = {
    1.45, 1.8, 2.1, 2.5, 2.9, 3.4, 2.6, 3.1, 4.2, 5.6, 6.0, 7.0, 8.0, 6.0, 7.0, 10.0, 5.0, 7.0, 11.0, 18.0};

int indexOf(TattooNeedlePreset p) {
  return static_cast<int>(p);
}

QString name(TattooNeedlePreset p) {
  return QString::fromLatin1(kNames[static_cast<size_t>(indexOf(p))]);
}

// The first run of decimal digits; 7 when there is none.
int countInName(const QString& n) {
  int start = 0;
  while (start < n.size() && !n[start].isDigit()) ++start;
  if (start == n.size()) return 7;
  int value = 0;
  for (int i = start; i < n.size() && n[i].isDigit(); ++i) value = value * 10 + n[i].digitValue();
  return value;
}

}  // namespace

const std::array<TattooNeedlePreset, kNeedlePresetCount>& allNeedlePresets() {
  static const auto all = [] {
    std::array<TattooNeedlePreset, kNeedlePresetCount> a{};
    for (int i = 0; i < kNeedlePresetCount; ++i)
      a[static_cast<size_t>(i)] = static_cast<TattooNeedlePreset>(i);
    return a;
  }();
  return all;
}

QString presetName(TattooNeedlePreset preset) {
  return name(preset);
}
QString toString(TattooNeedlePreset preset) {
  return QStringLiteral("TattooNeedlePreset.") + name(preset);
}

QString toString(NeedleFamily f) {
  static const char* names[] = {"rl", "rs", "rm", "mg", "fl"};
  return QStringLiteral("NeedleFamily.") + QLatin1String(names[familyIndex(f)]);
}

QString toString(NeedleTipFootprint f) {
  static const char* names[] = {"roundLiner", "roundShader", "roundMagnum", "flatMagnum", "flatSingle"};
  return QStringLiteral("NeedleTipFootprint.") + QLatin1String(names[static_cast<int>(f)]);
}

std::optional<TattooNeedlePreset> needlePresetFromName(const QString& n) {
  for (int i = 0; i < kNeedlePresetCount; ++i)
    if (n == QLatin1String(kNames[static_cast<size_t>(i)])) return static_cast<TattooNeedlePreset>(i);
  return std::nullopt;
}

QString familyDisplayCode(NeedleFamily f) {
  static const char* codes[] = {"RL", "RS", "RM", "MG", "F"};
  return QLatin1String(codes[familyIndex(f)]);
}

int familyIndex(NeedleFamily f) {
  return static_cast<int>(f);
}

NeedleFamily family(TattooNeedlePreset p) {
  const QString prefix = name(p).left(2);
  if (prefix == QLatin1String("rl")) return NeedleFamily::rl;
  if (prefix == QLatin1String("rs")) return NeedleFamily::rs;
  if (prefix == QLatin1String("rm")) return NeedleFamily::rm;
  if (prefix == QLatin1String("fl")) return NeedleFamily::fl;
  return NeedleFamily::mg;
}

int needleCount(TattooNeedlePreset p) {
  return countInName(name(p));
}

QString label(TattooNeedlePreset p) {
  return familyDisplayCode(family(p)) + ' ' + QString::number(needleCount(p));
}

QString industryCode(TattooNeedlePreset p) {
  return QStringLiteral("12") + QStringLiteral("%1").arg(needleCount(p), 2, 10, QLatin1Char('0')) +
         familyDisplayCode(family(p));
}

QString penBrushId(TattooNeedlePreset p) {
  return QStringLiteral("pen.tip.") + name(p);
}
QString machineBrushId(TattooNeedlePreset p) {
  return QStringLiteral("machine.tip.") + name(p);
}

NeedleTipFootprint tipFootprint(TattooNeedlePreset p) {
  return static_cast<NeedleTipFootprint>(familyIndex(family(p)));
}

double baseDotRadius(TattooNeedlePreset p) {
  if (indexOf(p) < kFixedCount) return kFixedDotRadius[static_cast<size_t>(indexOf(p))];
  const int n = needleCount(p);
  if (family(p) == NeedleFamily::fl) return std::clamp(1.22 + 0.05 * (n - 5), 1.22, 1.58);
  if (n <= 7) return 1.06;
  if (n <= 9) return 1.16;
  if (n <= 11) return 1.22;
  return 1.28;
}

double barSpreadPx(TattooNeedlePreset p) {
  if (indexOf(p) < kFixedCount) return kFixedBarSpread[static_cast<size_t>(indexOf(p))];
  const int n = needleCount(p);
  switch (family(p)) {
    case NeedleFamily::rl:
      return 1.45 + 0.18 * (n - 3);
    case NeedleFamily::rs:
      return 2.6 + (n - 5) * 0.23076923076923078;
    case NeedleFamily::rm:
      return 6 + 0.5 * (n - 7);
    case NeedleFamily::mg:
      return 6 + 0.65 * (n - 7);
    case NeedleFamily::fl:
      return n;
  }
  return n;
}

std::vector<NeedleTrackConfig> trackConfigs(TattooNeedlePreset p) {
  const int n = needleCount(p);
  switch (family(p)) {
    case NeedleFamily::rl:
      return rlCircleBundle(n);
    case NeedleFamily::rs:
      return rsShaderCircleBundle(n);
    case NeedleFamily::rm:
      return rmCurvedBundle(n);
    case NeedleFamily::mg:
      return fmFlatBundle(n);
    case NeedleFamily::fl:
      return flSingleRowBundle(n);
  }
  return singleNeedleLayout();
}

bool isRoundLiner(TattooNeedlePreset p) {
  return family(p) == NeedleFamily::rl;
}
bool isLegacy(TattooNeedlePreset p) {
  return name(p).startsWith(QLatin1String("fm"));
}

bool usesRlEngineParity(TattooNeedlePreset p) {
  const NeedleFamily f = family(p);
  return !isLegacy(p) && (f == NeedleFamily::rs || f == NeedleFamily::rm || f == NeedleFamily::mg);
}

const std::vector<TattooNeedlePreset>& familyPresets(NeedleFamily f) {
  static const auto lists = [] {
    std::array<std::vector<TattooNeedlePreset>, kNeedleFamilyCount> l;
    for (TattooNeedlePreset p : allNeedlePresets())
      if (!isLegacy(p)) l[static_cast<size_t>(familyIndex(family(p)))].push_back(p);
    for (auto& list : l)
      std::stable_sort(list.begin(), list.end(), [](TattooNeedlePreset a, TattooNeedlePreset b) {
        return needleCount(a) < needleCount(b);
      });
    return l;
  }();
  return lists[static_cast<size_t>(familyIndex(f))];
}

std::vector<int> availableCounts(NeedleFamily f) {
  std::vector<int> out;
  for (TattooNeedlePreset p : familyPresets(f)) out.push_back(countInName(name(p)));
  return out;
}

int penSliderMaxCount(NeedleFamily f) {
  const std::vector<int> counts = availableCounts(f);
  return !counts.empty() && counts.back() > 25 ? counts.back() : 25;
}

int penCountForSlider(NeedleFamily f, double slider) {
  const int m = penSliderMaxCount(f);
  // NaN from a broken slider reads as its low end.
  const double v = std::isnan(slider) ? 0.0 : std::clamp(slider, 0.0, 1.0);
  return std::clamp(static_cast<int>(std::round(v * (m - 3))) + 3, 3, m);
}

TattooNeedlePreset presetForCount(NeedleFamily f, int count) {
  const auto& list = familyPresets(f);
  for (TattooNeedlePreset p : list)
    if (needleCount(p) == count) return p;
  return list[list.size() / 2];
}

bool isPenRoundLinerTipBrushId(const std::optional<QString>& id) {
  return id && id->startsWith(QLatin1String("pen.tip."));
}

bool isDiscreteNeedleTipBrushId(const std::optional<QString>& id) {
  if (!id) return false;
  for (const char* prefix : {"pen.tip.", "machine.", "imported.", "needle.", "tattoo.", "blowout."})
    if (id->startsWith(QLatin1String(prefix))) return true;
  return false;
}

}  // namespace orv
