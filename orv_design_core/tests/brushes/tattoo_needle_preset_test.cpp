#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv {
namespace {

struct GoldenPreset {
  const char* name;
  NeedleFamily family;
  int count;
  const char* label;
  const char* code;
  double dotRadius;
  double barSpread;  // four decimals where the value is not exact
  NeedleTipFootprint footprint;
  const char* penId;
  const char* machineId;
  bool roundLiner;
  bool legacy;
  bool parity;
};

// The catalogue in declaration order.
const GoldenPreset kGolden[] = {
    {"rl3", NeedleFamily::rl, 3, "RL 3", "1203RL", 0.82, 1.45, NeedleTipFootprint::roundLiner, "pen.tip.rl3",
     "machine.tip.rl3", true, false, false},
    {"rl5", NeedleFamily::rl, 5, "RL 5", "1205RL", 0.94, 1.8, NeedleTipFootprint::roundLiner, "pen.tip.rl5",
     "machine.tip.rl5", true, false, false},
    {"rl7", NeedleFamily::rl, 7, "RL 7", "1207RL", 1.06, 2.1, NeedleTipFootprint::roundLiner, "pen.tip.rl7",
     "machine.tip.rl7", true, false, false},
    {"rl9", NeedleFamily::rl, 9, "RL 9", "1209RL", 1.16, 2.5, NeedleTipFootprint::roundLiner, "pen.tip.rl9",
     "machine.tip.rl9", true, false, false},
    {"rl11", NeedleFamily::rl, 11, "RL 11", "1211RL", 1.22, 2.9, NeedleTipFootprint::roundLiner,
     "pen.tip.rl11", "machine.tip.rl11", true, false, false},
    {"rl14", NeedleFamily::rl, 14, "RL 14", "1214RL", 1.28, 3.4, NeedleTipFootprint::roundLiner,
     "pen.tip.rl14", "machine.tip.rl14", true, false, false},
    {"rs5", NeedleFamily::rs, 5, "RS 5", "1205RS", 0.94, 2.6, NeedleTipFootprint::roundShader, "pen.tip.rs5",
     "machine.tip.rs5", false, false, true},
    {"rs7", NeedleFamily::rs, 7, "RS 7", "1207RS", 1.06, 3.1, NeedleTipFootprint::roundShader, "pen.tip.rs7",
     "machine.tip.rs7", false, false, true},
    {"rs11", NeedleFamily::rs, 11, "RS 11", "1211RS", 1.22, 4.2, NeedleTipFootprint::roundShader,
     "pen.tip.rs11", "machine.tip.rs11", false, false, true},
    {"rs18", NeedleFamily::rs, 18, "RS 18", "1218RS", 1.28, 5.6, NeedleTipFootprint::roundShader,
     "pen.tip.rs18", "machine.tip.rs18", false, false, true},
    {"rm7", NeedleFamily::rm, 7, "RM 7", "1207RM", 1.06, 6.0, NeedleTipFootprint::roundMagnum, "pen.tip.rm7",
     "machine.tip.rm7", false, false, true},
    {"rm9", NeedleFamily::rm, 9, "RM 9", "1209RM", 1.16, 7.0, NeedleTipFootprint::roundMagnum, "pen.tip.rm9",
     "machine.tip.rm9", false, false, true},
    {"rm11", NeedleFamily::rm, 11, "RM 11", "1211RM", 1.22, 8.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm11", "machine.tip.rm11", false, false, true},
    {"mg7", NeedleFamily::mg, 7, "MG 7", "1207MG", 1.06, 6.0, NeedleTipFootprint::flatMagnum, "pen.tip.mg7",
     "machine.tip.mg7", false, false, true},
    {"mg9", NeedleFamily::mg, 9, "MG 9", "1209MG", 1.16, 7.0, NeedleTipFootprint::flatMagnum, "pen.tip.mg9",
     "machine.tip.mg9", false, false, true},
    {"mg13", NeedleFamily::mg, 13, "MG 13", "1213MG", 1.28, 10.0, NeedleTipFootprint::flatMagnum,
     "pen.tip.mg13", "machine.tip.mg13", false, false, true},
    {"fm5", NeedleFamily::mg, 5, "MG 5", "1205MG", 1.22, 5.0, NeedleTipFootprint::flatMagnum, "pen.tip.fm5",
     "machine.tip.fm5", false, true, false},
    {"fm7", NeedleFamily::mg, 7, "MG 7", "1207MG", 1.32, 7.0, NeedleTipFootprint::flatMagnum, "pen.tip.fm7",
     "machine.tip.fm7", false, true, false},
    {"fm11", NeedleFamily::mg, 11, "MG 11", "1211MG", 1.52, 11.0, NeedleTipFootprint::flatMagnum,
     "pen.tip.fm11", "machine.tip.fm11", false, true, false},
    {"fm18", NeedleFamily::mg, 18, "MG 18", "1218MG", 1.58, 18.0, NeedleTipFootprint::flatMagnum,
     "pen.tip.fm18", "machine.tip.fm18", false, true, false},
    {"rs9", NeedleFamily::rs, 9, "RS 9", "1209RS", 1.16, 3.5231, NeedleTipFootprint::roundShader,
     "pen.tip.rs9", "machine.tip.rs9", false, false, true},
    {"rs14", NeedleFamily::rs, 14, "RS 14", "1214RS", 1.28, 4.6769, NeedleTipFootprint::roundShader,
     "pen.tip.rs14", "machine.tip.rs14", false, false, true},
    {"rm13", NeedleFamily::rm, 13, "RM 13", "1213RM", 1.28, 9.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm13", "machine.tip.rm13", false, false, true},
    {"rm15", NeedleFamily::rm, 15, "RM 15", "1215RM", 1.28, 10.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm15", "machine.tip.rm15", false, false, true},
    {"rm17", NeedleFamily::rm, 17, "RM 17", "1217RM", 1.28, 11.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm17", "machine.tip.rm17", false, false, true},
    {"rm19", NeedleFamily::rm, 19, "RM 19", "1219RM", 1.28, 12.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm19", "machine.tip.rm19", false, false, true},
    {"rm21", NeedleFamily::rm, 21, "RM 21", "1221RM", 1.28, 13.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm21", "machine.tip.rm21", false, false, true},
    {"rm23", NeedleFamily::rm, 23, "RM 23", "1223RM", 1.28, 14.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm23", "machine.tip.rm23", false, false, true},
    {"rm25", NeedleFamily::rm, 25, "RM 25", "1225RM", 1.28, 15.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm25", "machine.tip.rm25", false, false, true},
    {"rm27", NeedleFamily::rm, 27, "RM 27", "1227RM", 1.28, 16.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm27", "machine.tip.rm27", false, false, true},
    {"rm31", NeedleFamily::rm, 31, "RM 31", "1231RM", 1.28, 18.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm31", "machine.tip.rm31", false, false, true},
    {"rm35", NeedleFamily::rm, 35, "RM 35", "1235RM", 1.28, 20.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm35", "machine.tip.rm35", false, false, true},
    {"rm41", NeedleFamily::rm, 41, "RM 41", "1241RM", 1.28, 23.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm41", "machine.tip.rm41", false, false, true},
    {"rm49", NeedleFamily::rm, 49, "RM 49", "1249RM", 1.28, 27.0, NeedleTipFootprint::roundMagnum,
     "pen.tip.rm49", "machine.tip.rm49", false, false, true},
    {"mg5", NeedleFamily::mg, 5, "MG 5", "1205MG", 1.06, 4.7, NeedleTipFootprint::flatMagnum, "pen.tip.mg5",
     "machine.tip.mg5", false, false, true},
    {"mg11", NeedleFamily::mg, 11, "MG 11", "1211MG", 1.22, 8.6, NeedleTipFootprint::flatMagnum,
     "pen.tip.mg11", "machine.tip.mg11", false, false, true},
    {"mg15", NeedleFamily::mg, 15, "MG 15", "1215MG", 1.28, 11.2, NeedleTipFootprint::flatMagnum,
     "pen.tip.mg15", "machine.tip.mg15", false, false, true},
    {"mg17", NeedleFamily::mg, 17, "MG 17", "1217MG", 1.28, 12.5, NeedleTipFootprint::flatMagnum,
     "pen.tip.mg17", "machine.tip.mg17", false, false, true},
    {"mg19", NeedleFamily::mg, 19, "MG 19", "1219MG", 1.28, 13.8, NeedleTipFootprint::flatMagnum,
     "pen.tip.mg19", "machine.tip.mg19", false, false, true},
    {"mg23", NeedleFamily::mg, 23, "MG 23", "1223MG", 1.28, 16.4, NeedleTipFootprint::flatMagnum,
     "pen.tip.mg23", "machine.tip.mg23", false, false, true},
    {"mg27", NeedleFamily::mg, 27, "MG 27", "1227MG", 1.28, 19.0, NeedleTipFootprint::flatMagnum,
     "pen.tip.mg27", "machine.tip.mg27", false, false, true},
    {"mg31", NeedleFamily::mg, 31, "MG 31", "1231MG", 1.28, 21.6, NeedleTipFootprint::flatMagnum,
     "pen.tip.mg31", "machine.tip.mg31", false, false, true},
    {"fl5", NeedleFamily::fl, 5, "F 5", "1205F", 1.22, 5.0, NeedleTipFootprint::flatSingle, "pen.tip.fl5",
     "machine.tip.fl5", false, false, false},
    {"fl7", NeedleFamily::fl, 7, "F 7", "1207F", 1.32, 7.0, NeedleTipFootprint::flatSingle, "pen.tip.fl7",
     "machine.tip.fl7", false, false, false},
    {"fl9", NeedleFamily::fl, 9, "F 9", "1209F", 1.42, 9.0, NeedleTipFootprint::flatSingle, "pen.tip.fl9",
     "machine.tip.fl9", false, false, false},
    {"fl11", NeedleFamily::fl, 11, "F 11", "1211F", 1.52, 11.0, NeedleTipFootprint::flatSingle,
     "pen.tip.fl11", "machine.tip.fl11", false, false, false},
    {"fl13", NeedleFamily::fl, 13, "F 13", "1213F", 1.58, 13.0, NeedleTipFootprint::flatSingle,
     "pen.tip.fl13", "machine.tip.fl13", false, false, false},
    {"fl15", NeedleFamily::fl, 15, "F 15", "1215F", 1.58, 15.0, NeedleTipFootprint::flatSingle,
     "pen.tip.fl15", "machine.tip.fl15", false, false, false},
};

TEST(NeedlePreset, CatalogueMatchesTheGoldenTable) {
  ASSERT_EQ(std::size(kGolden), size_t(kNeedlePresetCount));
  for (int i = 0; i < kNeedlePresetCount; ++i) {
    const GoldenPreset& g = kGolden[i];
    const TattooNeedlePreset p = allNeedlePresets()[static_cast<size_t>(i)];
    SCOPED_TRACE(g.name);
    EXPECT_EQ(static_cast<int>(p), i);
    EXPECT_EQ(presetName(p), g.name);
    EXPECT_EQ(toString(p), QStringLiteral("TattooNeedlePreset.") + g.name);
    EXPECT_EQ(needlePresetFromName(g.name), p);
    EXPECT_EQ(family(p), g.family);
    EXPECT_EQ(needleCount(p), g.count);
    EXPECT_EQ(label(p), g.label);
    EXPECT_EQ(industryCode(p), g.code);
    EXPECT_DOUBLE_EQ(baseDotRadius(p), g.dotRadius);
    EXPECT_NEAR(barSpreadPx(p), g.barSpread, 5e-5);
    EXPECT_EQ(tipFootprint(p), g.footprint);
    EXPECT_EQ(penBrushId(p), g.penId);
    EXPECT_EQ(machineBrushId(p), g.machineId);
    EXPECT_EQ(isRoundLiner(p), g.roundLiner);
    EXPECT_EQ(isLegacy(p), g.legacy);
    EXPECT_EQ(usesRlEngineParity(p), g.parity);
    EXPECT_EQ(trackConfigs(p).size(), size_t(g.count));
  }
  EXPECT_FALSE(needlePresetFromName("fl"));
  EXPECT_EQ(toString(NeedleFamily::fl), "NeedleFamily.fl");
  EXPECT_EQ(toString(NeedleTipFootprint::flatMagnum), "NeedleTipFootprint.flatMagnum");
}

TEST(NeedlePreset, FixedTableWinsOverFamilyRules) {
  EXPECT_EQ(barSpreadPx(TattooNeedlePreset::mg9), 7.0);
  EXPECT_EQ(barSpreadPx(TattooNeedlePreset::mg13), 10.0);
  EXPECT_EQ(baseDotRadius(TattooNeedlePreset::fm5), 1.22);
  EXPECT_EQ(baseDotRadius(TattooNeedlePreset::mg5), 1.06);
  EXPECT_DOUBLE_EQ(barSpreadPx(TattooNeedlePreset::mg5), 4.7);
  EXPECT_DOUBLE_EQ(barSpreadPx(TattooNeedlePreset::rs9), 2.6 + 4 * 0.23076923076923078);
}

TEST(NeedleFamilyOps, ListsCountsAndSliderMapping) {
  using F = NeedleFamily;
  using P = TattooNeedlePreset;
  EXPECT_EQ(availableCounts(F::rl), (std::vector<int>{3, 5, 7, 9, 11, 14}));
  EXPECT_EQ(availableCounts(F::rs), (std::vector<int>{5, 7, 9, 11, 14, 18}));
  EXPECT_EQ(availableCounts(F::rm),
            (std::vector<int>{7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 31, 35, 41, 49}));
  EXPECT_EQ(availableCounts(F::mg), (std::vector<int>{5, 7, 9, 11, 13, 15, 17, 19, 23, 27, 31}));
  EXPECT_EQ(availableCounts(F::fl), (std::vector<int>{5, 7, 9, 11, 13, 15}));
  EXPECT_EQ(familyPresets(F::rs), (std::vector<P>{P::rs5, P::rs7, P::rs9, P::rs11, P::rs14, P::rs18}));
  for (P p : familyPresets(F::mg)) EXPECT_FALSE(isLegacy(p));

  struct SliderCase {
    F family;
    int max;
  };
  for (SliderCase c : {SliderCase{F::rl, 25}, {F::rs, 25}, {F::fl, 25}, {F::rm, 49}, {F::mg, 31}}) {
    EXPECT_EQ(penSliderMaxCount(c.family), c.max);
    EXPECT_EQ(penCountForSlider(c.family, -1), 3);
    EXPECT_EQ(penCountForSlider(c.family, 0), 3);
    EXPECT_EQ(penCountForSlider(c.family, 2), c.max);
    EXPECT_EQ(penCountForSlider(c.family, std::nan("")), 3);
  }
  EXPECT_EQ(penCountForSlider(F::rm, 0.5), 26);
  EXPECT_EQ(penCountForSlider(F::rl, 0.5), 14);  // 11 rounds up from 22 * 0.5

  EXPECT_EQ(presetForCount(F::rl, 8), P::rl9);
  EXPECT_EQ(presetForCount(F::rs, 14), P::rs14);
  EXPECT_EQ(presetForCount(F::rm, 2), P::rm21);
  EXPECT_EQ(presetForCount(F::mg, 18), P::mg15);
  EXPECT_EQ(presetForCount(F::mg, 5), P::mg5);
  EXPECT_EQ(presetForCount(F::fl, 0), P::fl11);
}

void expectTrack(const NeedleTrackConfig& t, NeedleTrackConfig want) {
  EXPECT_NEAR(t.lateral, want.lateral, 1e-12);
  EXPECT_NEAR(t.alongOffset, want.alongOffset, 1e-12);
  EXPECT_NEAR(t.depth, want.depth, 1e-12);
  EXPECT_NEAR(t.sizeMul, want.sizeMul, 1e-12);
  EXPECT_NEAR(t.opacityMul, want.opacityMul, 1e-12);
}

double radiusOf(const NeedleTrackConfig& t) {
  return std::hypot(t.lateral, t.depth);
}

TEST(NeedleBundles, RoundLinerCircles) {
  const auto single = std::vector<NeedleTrackConfig>{{0, 0, 0, 1, 1}};
  EXPECT_EQ(rlCircleBundle(1), single);
  EXPECT_EQ(rlCircleBundle(0), single);
  EXPECT_EQ(rlCircleBundle(-4), single);
  EXPECT_EQ(rlCircleBundle(2), (std::vector<NeedleTrackConfig>{{-0.5, 0, 0, 1, 1}, {0.5, 0, 0, 1, 1}}));

  auto three = rlCircleBundle(3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_NEAR(three[0].lateral, std::cos(std::numbers::pi / 6), 1e-12);
  EXPECT_NEAR(three[0].depth, 0.5, 1e-12);
  for (auto& t : three) EXPECT_EQ(t.opacityMul, 1);

  auto seven = rlCircleBundle(7);
  ASSERT_EQ(seven.size(), 7u);
  EXPECT_EQ(seven[0], (NeedleTrackConfig{0, 0, 0, 1, 1}));
  EXPECT_NEAR(seven[1].lateral, 1, 1e-12);
  for (size_t i = 1; i < 7; ++i) EXPECT_EQ(seven[i].opacityMul, 0.98);

  auto fourteen = rlCircleBundle(14);
  ASSERT_EQ(fourteen.size(), 14u);
  EXPECT_EQ(fourteen[0], (NeedleTrackConfig{0, 0, 0, 1, 1}));
  for (size_t i = 1; i <= 6; ++i) {
    EXPECT_NEAR(radiusOf(fourteen[i]), 0.5, 1e-12);
    EXPECT_EQ(fourteen[i].opacityMul, 0.98);
  }
  for (size_t i = 7; i < 14; ++i) {
    EXPECT_NEAR(radiusOf(fourteen[i]), 1, 1e-12);
    EXPECT_EQ(fourteen[i].opacityMul, 0.96);
  }
  EXPECT_NEAR(std::atan2(fourteen[7].depth, fourteen[7].lateral), 0.2243994752564138, 1e-12);

  auto eight = rlCircleBundle(8);
  ASSERT_EQ(eight.size(), 8u);
  for (auto& t : eight) EXPECT_NEAR(radiusOf(t), 1, 1e-12);
  EXPECT_NEAR(std::atan2(eight[0].depth, eight[0].lateral), std::numbers::pi / 8, 1e-12);
}

TEST(NeedleBundles, ShaderCircles) {
  EXPECT_EQ(rsShaderCircleBundle(1), (std::vector<NeedleTrackConfig>{{0, 0, 0, 1, 1}}));
  auto five = rsShaderCircleBundle(5);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five[0], (NeedleTrackConfig{0, 0, 0, 1.06, 1.0}));
  EXPECT_NEAR(std::atan2(five[1].depth, five[1].lateral), std::numbers::pi / 8, 1e-12);
  EXPECT_EQ(five[1].sizeMul, 0.92);
  EXPECT_EQ(five[1].opacityMul, 0.88);
  for (int n : {14, 18}) {
    auto even = rsShaderCircleBundle(n);
    ASSERT_EQ(even.size(), size_t(n));
    for (auto& t : even) EXPECT_NEAR(radiusOf(t), 1, 1e-12);
  }
}

TEST(NeedleBundles, Rows) {
  auto rm = rmCurvedBundle(5);
  ASSERT_EQ(rm.size(), 5u);
  expectTrack(rm[0], {-1, 0, 0, 0.82, 0.84});
  expectTrack(rm[1], {-0.5, 0.4, 0, 0.91, 0.92});
  expectTrack(rm[2], {0, 0, 0, 1, 1});
  expectTrack(rm[4], {1, 0, 0, 0.82, 0.84});
  EXPECT_EQ(rmCurvedBundle(1), (std::vector<NeedleTrackConfig>{{0, 0, 0, 1, 1}}));

  auto fm7 = fmFlatBundle(7);
  ASSERT_EQ(fm7.size(), 7u);
  for (size_t i = 0; i < 4; ++i) expectTrack(fm7[i], {-1 + 2.0 * i / 3, 0, 0, 0.94, 0.92});
  for (size_t i = 0; i < 3; ++i) expectTrack(fm7[4 + i], {-1 + 1.0 * i, 0.5, 0, 0.94, 0.9});
  EXPECT_EQ(fmFlatBundle(1), (std::vector<NeedleTrackConfig>{{0, 0, 0, 0.94, 0.92}}));
  EXPECT_EQ(fmFlatBundle(0), (std::vector<NeedleTrackConfig>{{0, 0, 0, 1, 1}}));

  auto fl = flSingleRowBundle(3);
  EXPECT_EQ(fl, (std::vector<NeedleTrackConfig>{
                    {-1, 0, 0, 0.94, 0.92}, {0, 0, 0, 0.94, 0.92}, {1, 0, 0, 0.94, 0.92}}));
  EXPECT_EQ(flSingleRowBundle(1), (std::vector<NeedleTrackConfig>{{0, 0, 0, 0.94, 0.92}}));

  EXPECT_EQ(trackConfigs(TattooNeedlePreset::fm18), fmFlatBundle(18));
  EXPECT_EQ(trackConfigs(TattooNeedlePreset::rl14), rlCircleBundle(14));
}

TEST(NeedleBrushIds, RecognisesNeedleTips) {
  EXPECT_TRUE(isDiscreteNeedleTipBrushId(QStringLiteral("machine.liner")));
  for (const char* id : {"pen.tip.rl3", "imported.x", "needle.a", "tattoo.b", "blowout.c"})
    EXPECT_TRUE(isDiscreteNeedleTipBrushId(QString::fromLatin1(id))) << id;
  EXPECT_FALSE(isDiscreteNeedleTipBrushId(std::nullopt));
  EXPECT_FALSE(isDiscreteNeedleTipBrushId(QStringLiteral("stamp.inker")));
  EXPECT_FALSE(isDiscreteNeedleTipBrushId(QStringLiteral("pen.tipx")));
  EXPECT_TRUE(isPenRoundLinerTipBrushId(penBrushId(TattooNeedlePreset::rm49)));
  EXPECT_FALSE(isPenRoundLinerTipBrushId(machineBrushId(TattooNeedlePreset::rl7)));
  EXPECT_FALSE(isPenRoundLinerTipBrushId(std::nullopt));
}

}  // namespace
}  // namespace orv
