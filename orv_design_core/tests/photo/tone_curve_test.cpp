#include "orv_design_core/src/photo/tone_curve.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

std::vector<int> at(const std::array<std::uint8_t, 256>& lut, std::initializer_list<int> inputs) {
  std::vector<int> out;
  for (int i : inputs) out.push_back(lut[std::size_t(i)]);
  return out;
}

TEST(ToneCurve, NormalizeClampsSortsMergesCapsAndAddsEnds) {
  EXPECT_EQ(ToneCurve::normalize({QPointF(0, 0), QPointF(1, 50), QPointF(255, 255)}),
            (ToneKnots{QPointF(0, 50), QPointF(255, 255)}));
  EXPECT_EQ(ToneCurve::normalize({QPointF(128, 128)}), identityToneCurve());
  EXPECT_EQ(ToneCurve::normalize({}), identityToneCurve());
  EXPECT_EQ(ToneCurve::normalize({QPointF(10, 10), QPointF(11, 200)}), identityToneCurve());
  // Knots closer than 3 apart merge into the first one's x with the last one's y.
  EXPECT_EQ(ToneCurve::normalize({QPointF(100, 100), QPointF(102.9, 150)}), identityToneCurve());
  const ToneKnots apart = ToneCurve::normalize({QPointF(100, 100), QPointF(103, 150)});
  EXPECT_NE(std::find(apart.begin(), apart.end(), QPointF(103, 150)), apart.end());
  EXPECT_NE(std::find(apart.begin(), apart.end(), QPointF(100, 100)), apart.end());
  const ToneKnots three = ToneCurve::normalize({QPointF(50, 10), QPointF(52, 20), QPointF(100, 90)});
  EXPECT_NE(std::find(three.begin(), three.end(), QPointF(50, 20)), three.end());
  EXPECT_EQ(std::find(three.begin(), three.end(), QPointF(52, 20)), three.end());
  EXPECT_EQ(ToneCurve::normalize({QPointF(128, 128), QPointF(-20, 300)}),
            (ToneKnots{QPointF(0, 255), QPointF(128, 128), QPointF(255, 128)}));

  ToneKnots twenty;
  for (int i = 0; i < 20; ++i) twenty.emplace_back(i * 10, i);
  const ToneKnots capped = ToneCurve::normalize(twenty);
  ASSERT_EQ(capped.size(), 17u);
  for (double gone : {100.0, 90.0, 110.0, 80.0})
    EXPECT_TRUE(std::none_of(capped.begin(), capped.end(), [&](const QPointF& p) { return p.x() == gone; }));
  EXPECT_EQ(capped.back(), QPointF(255, 19));
}

TEST(ToneCurve, IdentityLooksAtTheKnotsWithinAHundredth) {
  EXPECT_TRUE(ToneCurve::isIdentity({QPointF(0, 0.005), QPointF(255, 254.995)}));
  EXPECT_FALSE(ToneCurve::isIdentity({QPointF(0, 0.02), QPointF(255, 255)}));
  EXPECT_EQ(ToneCurve::buildLut({QPointF(0, 0.02), QPointF(255, 255)})[0], 0);
}

TEST(ToneCurve, TablesFollowTheMonotoneHermiteCurve) {
  EXPECT_EQ(at(ToneCurve::buildLut({QPointF(0, 0), QPointF(64, 46), QPointF(192, 212), QPointF(255, 255)}),
               {16, 32, 64, 96, 128, 160, 192, 224}),
            (std::vector<int>{11, 21, 46, 84, 129, 174, 212, 236}));
  EXPECT_EQ(
      at(ToneCurve::buildLut({QPointF(0, 40), QPointF(128, 136), QPointF(255, 240)}), {0, 32, 128, 192, 255}),
      (std::vector<int>{40, 64, 136, 188, 240}));
  const ToneKnots dip{QPointF(0, 0), QPointF(100, 200), QPointF(110, 20), QPointF(255, 255)};
  const auto lut = ToneCurve::buildLut(dip);
  EXPECT_EQ(at(lut, {96, 128}), (std::vector<int>{199, 27}));
  for (int i = 100; i <= 110; ++i) {
    EXPECT_LE(lut[std::size_t(i)], 200);
    EXPECT_GE(lut[std::size_t(i)], 20);
  }
  EXPECT_DOUBLE_EQ(ToneCurve::sample(ToneCurve::normalize(dip), 100), 200);
  EXPECT_DOUBLE_EQ(ToneCurve::sample({}, 77), 77);

  const std::vector<QPointF> line = ToneCurve::polyline({QPointF(0, 300), QPointF(255, 300)});
  ASSERT_EQ(line.size(), 129u);
  EXPECT_EQ(line[1], QPointF(2, 255));
  EXPECT_EQ(line.back(), QPointF(255, 255));
}

TEST(ToneCurve, LevelsMapClampTheirInputsAndInvertWhenAsked) {
  const ToneLevels levels{20, 230, 1.5, 0, 255};
  std::vector<int> mapped;
  for (double x : {20.0, 64.0, 125.0, 230.0}) mapped.push_back(toByte(levels.map(x)));
  EXPECT_EQ(mapped, (std::vector<int>{0, 90, 161, 255}));

  const ToneLevels crossed{250, 100, 1, 0, 255};
  EXPECT_EQ(crossed.map(250), 0);
  EXPECT_DOUBLE_EQ(crossed.map(251), 127.5);
  EXPECT_EQ(crossed.map(252), 255);
  EXPECT_DOUBLE_EQ((ToneLevels{0, 255, 0, 0, 255}).map(127.5), 255 * std::pow(0.5, 10.0));
  EXPECT_DOUBLE_EQ((ToneLevels{0, 255, 50, 0, 255}).map(127.5), 255 * std::pow(0.5, 1 / 9.99));

  PhotoAdjustments inverted;
  inverted.levels = ToneLevels{0, 255, 1, 300, -20};
  const auto t = inverted.buildChannelLuts();
  EXPECT_EQ(t[0], 255);
  EXPECT_EQ(t[255], 0);
  EXPECT_EQ(t[256 + 255], 0);
}

TEST(ToneCurve, ChannelTableIsEachCurveOfTheMasterOfTheLevels) {
  PhotoAdjustments a;
  a.levels = ToneLevels{0, 255, 1, 0, 127.5};
  a = a.withCurve(ToneChannel::master, {QPointF(0, 0), QPointF(128, 255), QPointF(255, 255)});
  a = a.withCurve(ToneChannel::blue, {QPointF(0, 255), QPointF(255, 0)});
  const auto t = a.buildChannelLuts();
  // 255 -> levels 128 -> master 255 -> red 255, green 255, blue 0.
  EXPECT_EQ(t[255], 255);
  EXPECT_EQ(t[256 + 255], 255);
  EXPECT_EQ(t[512 + 255], 0);
  EXPECT_EQ(t[512], 255);
}

}  // namespace
}  // namespace orv
