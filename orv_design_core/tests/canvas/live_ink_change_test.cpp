#include "orv_design_core/src/canvas/live_ink_change.h"

#include <gtest/gtest.h>

#include <functional>

#include "orv_design_core/src/brushes/brush_registry.h"

namespace orv {
namespace {

const QString kBrushId = QStringLiteral("test.live.sites");

StampBrushPtr registeredBrush(double spacing) {
  auto brush = std::make_shared<StampBrush>();
  brush->id = kBrushId;
  QImage tip(16, 16, QImage::Format_ARGB32_Premultiplied);
  tip.fill(0xFFFFFFFF);
  brush->tipImage = tip;
  brush->spacing = spacing;
  brush->taperIn = 0.3;
  brush->taperOut = 0.3;
  BrushRegistry::instance().registerBrush(brush);
  return brush;
}

// A stroke of the test brush through the first `n` points of a wave, as a hand draws it.
DrawStroke waveStroke(int n, double width = 8) {
  DrawStroke s;
  s.brushId = kBrushId;
  s.width = width;
  s.seed = 777;
  for (int i = 0; i < n; ++i)
    s.points.emplace_back(QPointF(10 + 6 * i, 40 + 12 * std::sin(i * 0.7)), 0.4 + 0.05 * (i % 7));
  return s;
}

struct LiveInkSitesTest : ::testing::Test {
  ~LiveInkSitesTest() override { BrushRegistry::instance().removeById(kBrushId); }
  // The change with sites kept from the calls before matches the change laid out afresh.
  void expectAsLaidAfresh(const DrawStroke& before, const DrawStroke& now, const char* step) {
    const auto kept = liveInkChange(before, now, 0, &sites);
    const auto fresh = liveInkChange(before, now, 0);
    ASSERT_TRUE(fresh.has_value()) << step;
    ASSERT_TRUE(kept.has_value()) << step;
    EXPECT_EQ(*kept, *fresh) << step;
    EXPECT_FALSE(fresh->empty() && before.points.vec() != now.points.vec()) << step;
  }
  LiveInkSites sites;
};

TEST_F(LiveInkSitesTest, KeptSitesGiveTheChangeLaidOutAfresh) {
  registeredBrush(0.2);
  // Each step: the stroke as last painted and the stroke now. The strokes before and now
  // of the calls before are the ones kept; a step that differs from them in its points, a
  // field that moves the sites, or its brush must not take theirs.
  struct Step {
    const char* name;
    std::function<DrawStroke()> before;
    std::function<DrawStroke()> now;
    std::function<void()> first = {};
  };
  const std::vector<Step> steps = {
      {"the first move of the stroke", [] { return waveStroke(0); }, [] { return waveStroke(2); }},
      {"more moves before the next paint", [] { return waveStroke(0); }, [] { return waveStroke(5); }},
      {"the same again", [] { return waveStroke(0); }, [] { return waveStroke(5); }},
      {"a paint later: the last stroke now is the one painted", [] { return waveStroke(5); },
       [] { return waveStroke(9); }},
      {"nothing moved since that paint", [] { return waveStroke(9); }, [] { return waveStroke(9); }},
      {"a point in the middle moved back", [] { return waveStroke(9); },
       [] {
         DrawStroke s = waveStroke(9);
         s.points.modifica()[4] = StrokePoint(QPointF(20, 90), 0.9);
         return s;
       }},
      {"the width of both changed, the points as kept", [] { return waveStroke(9, 20); },
       [] { return waveStroke(12, 20); }},
      {"another brush under the same name, the strokes as kept", [] { return waveStroke(9, 20); },
       [] { return waveStroke(12, 20); }, [] { registeredBrush(0.6); }},
  };
  for (const Step& step : steps) {
    if (step.first) step.first();
    expectAsLaidAfresh(step.before(), step.now(), step.name);
  }
}

// Wet stamps that pick their colour up as they go depend on the stamps before them, so
// their change has no box; picked up from a picture that stands, each depends on its own
// place, and the change is the dry stroke's. The pen's curve takes no wet paint up.
TEST_F(LiveInkSitesTest, WetStampsHaveABoxOnlyWhenTheyPickUpFromAFixedPicture) {
  registeredBrush(0.2);
  const auto wet = [](DrawStroke s) {
    s.wetMix = 0.4;
    return s;
  };
  const auto dry = liveInkChange(waveStroke(5), waveStroke(9), 0);
  ASSERT_TRUE(dry.has_value());
  EXPECT_FALSE(liveInkChange(wet(waveStroke(5)), wet(waveStroke(9)), 0).has_value());
  const auto fixed =
      liveInkChange(wet(waveStroke(5)), wet(waveStroke(9)), 0, nullptr, WetPickUp::fromAFixedPicture);
  ASSERT_TRUE(fixed.has_value());
  EXPECT_EQ(*fixed, *dry);
  DrawStroke before = wet(waveStroke(5)), now = wet(waveStroke(9));
  before.brushId = std::nullopt;
  now.brushId = std::nullopt;
  EXPECT_TRUE(liveInkChange(before, now, 0).has_value());
}

}  // namespace
}  // namespace orv
