#include "orv_canvas_ui/src/features/design/gpu/regolazioni_sul_motore.h"

#include <gtest/gtest.h>

#include <numbers>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/tests/features/design/metal_brush_test_support.h"
#include "orv_design_core/src/brushes/brush_registry.h"

namespace orv::ui {
namespace {

metal::MetalStampParams stampWith(double flow, double spacingFrac = 0.15, double angleJitter = 0) {
  metal::MetalStampParams s;
  s.flow = flow;
  s.spacingFrac = spacingFrac;
  s.angleJitter = angleJitter;
  s.grainAnchored = false;
  return s;
}

RegolazioniTratto adj(double flow, double spacing = 1, double rotation = 0) {
  RegolazioniTratto r;
  r.flow = flow;
  r.spacing = spacing;
  r.rotation = rotation;
  return r;
}

TEST(ConRegolazioni, ClampsEachAdjustedValue) {
  struct Case {
    RegolazioniTratto r;
    double flow, spacing, angle;
    double wantFlow, wantSpacing, wantAngle;
  };
  for (const Case& c : std::vector<Case>{
           {adj(1.00005, 1.5), 0.85, 0.15, 0, 0.85, 0.225, 0},
           {adj(0.5), 0, 0.15, 0, 0.5, 0.15, 0},
           {adj(3), 0.85, 0.15, 0, 1, 0.15, 0},
           {adj(0.01), 0.85, 0.15, 0, 0.02, 0.15, 0},
           {adj(1, 10), 0.85, 0.15, 0, 0.85, 1, 0},
           {adj(1, 0.01), 0.85, 0.15, 0, 0.85, 0.01, 0},
           {adj(1, 1, -1), 0.85, 0.15, 0, 0.85, 0.15, 0},
           {adj(1, 1, 4), 0.85, 0.15, 0, 0.85, 0.15, std::numbers::pi},
       }) {
    const metal::MetalStampParams out = conRegolazioni(stampWith(c.flow, c.spacing, c.angle), c.r);
    EXPECT_DOUBLE_EQ(out.flow, c.wantFlow);
    EXPECT_NEAR(out.spacingFrac, c.wantSpacing, 1e-12);
    EXPECT_DOUBLE_EQ(out.angleJitter, c.wantAngle);
    EXPECT_TRUE(out.grainAnchored);
  }
  // None or neutral: the stamp as it was, not even anchored.
  EXPECT_EQ(conRegolazioni(stampWith(0.3), std::nullopt), stampWith(0.3));
  EXPECT_EQ(conRegolazioni(stampWith(0.3), RegolazioniTratto{}), stampWith(0.3));
}

class RegolazioniSulMotoreTest : public testing::MetalBrushFixture {
 protected:
  // Every editor of the run remembers a factory copy of the brushes: each test starts
  // without one.
  void SetUp() override {
    MetalBrushFixture::SetUp();
    PennelliDiFabbrica::_dimentica();
  }
  void TearDown() override {
    PennelliDiFabbrica::_dimentica();
    BrushRegistry::instance().removeById(QStringLiteral("stamp.pencil6b"));
    BrushRegistry::instance().removeById(QStringLiteral("stamp.pencil6b#mio1"));
    MetalBrushFixture::TearDown();
  }
  static StampBrushPtr brush(const QString& id, double flow) {
    auto b = std::make_shared<StampBrush>();
    b->id = id;
    b->name = id;
    b->flow = flow;
    b->spacing = 0.1;
    BrushRegistry::instance().registerBrush(b);
    return b;
  }
};

TEST_F(RegolazioniSulMotoreTest, NeedlesAndMachinesTakeNoAdjustmentsOwnCopiesDo) {
  for (const char* id :
       {"pen.tip.rl7", "machine.tip.rl7", "machine.rotary", "", "vector.classic", "brush.import.a"})
    EXPECT_FALSE(regolazioniColTratto(QLatin1String(id))) << id;
  for (const char* id : {"stamp.pencil6b", "stamp.pencil6b#mio42", "stamp.sumi", "stamp.dryink"})
    EXPECT_TRUE(regolazioniColTratto(QLatin1String(id))) << id;
}

TEST_F(RegolazioniSulMotoreTest, SpacingActsWhereTheStampComesFromTheSettingsOrATexture) {
  EXPECT_TRUE(spaziaturaAgisce(QStringLiteral("vector.classic")));
  EXPECT_TRUE(spaziaturaAgisce(QStringLiteral("brush.import.mine")));
  EXPECT_FALSE(spaziaturaAgisce(QStringLiteral("stamp.pencil6b")));
  EXPECT_FALSE(spaziaturaAgisce(QStringLiteral("stamp.pennino")));
  EXPECT_FALSE(spaziaturaAgisce(QStringLiteral("stamp.watercolor")));
  hostRunning(false);
  EXPECT_TRUE(spaziaturaAgisce(QStringLiteral("stamp.watercolor")));
}

TEST_F(RegolazioniSulMotoreTest, CurrentAdjustmentsAgainstTheFactoryCopy) {
  const StampBrushPtr pencil = brush(QStringLiteral("stamp.pencil6b"), 0.8);
  EXPECT_FALSE(regolazioniDelPennello(QStringLiteral("stamp.pencil6b")));  // no factory copy yet
  PennelliDiFabbrica::ricorda();
  EXPECT_FALSE(regolazioniDelPennello(QStringLiteral("stamp.pencil6b")));  // equal to it
  pencil->flow = 0.4;
  const auto r = regolazioniDelPennello(QStringLiteral("stamp.pencil6b"));
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->flow, 0.5);
  // An own copy compares with its origin's factory copy.
  brush(QStringLiteral("stamp.pencil6b#mio1"), 1.6);
  EXPECT_DOUBLE_EQ(regolazioniDelPennello(QStringLiteral("stamp.pencil6b#mio1"))->flow, 2);
  EXPECT_EQ(PennelliDiFabbrica::di(QStringLiteral("stamp.pencil6b#mio1"))->id, "stamp.pencil6b#mio1");
}

}  // namespace
}  // namespace orv::ui
