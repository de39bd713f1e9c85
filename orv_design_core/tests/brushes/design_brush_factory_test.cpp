#include "orv_design_core/src/brushes/design_brush_factory.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/pennello_sfumino.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

using P = TattooNeedlePreset;

const QStringList kDefaultOrder = {"vector.classic", "stamp.inker",     "stamp.airbrush",  "stamp.dryink",
                                   "stamp.pencil6b", "stamp.wetbrush",  "stamp.charcoal",  "stamp.watercolor",
                                   "machine.liner",  "machine.shader",  "machine.magnum",  "machine.tip.rl7",
                                   "pen.tip.rl7",    "pen.tip.rs7",     "pen.tip.rm9",     "pen.tip.mg9",
                                   "pen.tip.fl7",    "machine.tip.rs7", "machine.tip.rm9", "machine.tip.mg9"};

StampBrushPtr factoryBrush(const char* id) {
  return BrushRegistry::instance().byId(QString::fromLatin1(id));
}

// The ids of kDefaultOrder in the order the registry holds them.
QStringList defaultsInRegistryOrder() {
  QStringList out;
  for (const auto& b : BrushRegistry::instance().all())
    if (kDefaultOrder.contains(b->id)) out << b->id;
  return out;
}

class DesignBrushFactoryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded()); }
};

TEST_F(DesignBrushFactoryTest, DefaultsAreRegisteredInOrderWithTheirTips) {
  EXPECT_EQ(DesignBrushFactory::loadedDefaultsVersion(), 13);
  EXPECT_EQ(defaultsInRegistryOrder(), kDefaultOrder);
  struct Tip {
    const char* id;
    int side;
  };
  for (Tip t : {Tip{"stamp.inker", 64},
                {"stamp.airbrush", 96},
                {"stamp.dryink", 64},
                {"stamp.pencil6b", 56},
                {"stamp.wetbrush", 112},
                {"stamp.charcoal", 82},
                {"stamp.watercolor", 108},
                {"machine.liner", 256},
                {"machine.shader", 256},
                {"machine.magnum", 256},
                {"pen.tip.rl7", 264},
                {"pen.tip.fl7", 288},
                {"machine.tip.rl7", 256}}) {
    ASSERT_TRUE(factoryBrush(t.id)->tipImage) << t.id;
    EXPECT_EQ(factoryBrush(t.id)->tipImage->width(), t.side) << t.id;
  }
  EXPECT_FALSE(factoryBrush("vector.classic")->tipImage);
  for (const char* id :
       {"stamp.inker", "stamp.dryink", "stamp.pencil6b", "stamp.charcoal", "stamp.watercolor"}) {
    EXPECT_EQ(factoryBrush(id)->grainLumaSize, 256) << id;
    EXPECT_FALSE(factoryBrush(id)->grainTileFromImage);
  }
  EXPECT_FALSE(factoryBrush("stamp.airbrush")->grainLuma);
}

TEST_F(DesignBrushFactoryTest, ClassicAndMachineSettings) {
  const StampBrush& ch = *factoryBrush("stamp.charcoal");
  EXPECT_EQ(ch.name, "Charcoal");
  EXPECT_EQ(ch.spacing, 0.058);
  EXPECT_EQ(ch.angleJitter, 0.62);
  EXPECT_EQ(ch.grainContrast, 0.82);
  EXPECT_EQ(ch.hardness, 0.8);
  EXPECT_TRUE(ch.followDirection);
  const StampBrush& inker = *factoryBrush("stamp.inker");
  EXPECT_EQ(inker.taperIn, 0.08);
  EXPECT_EQ(inker.taperOut, 0.12);
  EXPECT_EQ(inker.grainScale, 1.2);
  const StampBrush& shader = *factoryBrush("machine.shader");
  EXPECT_EQ(shader.name, "Machine Shader");
  EXPECT_EQ(shader.scatter, 0.26);
  EXPECT_EQ(shader.pressureToSize, 0);
  EXPECT_FALSE(shader.followDirection);
  EXPECT_EQ(factoryBrush("pen.tip.rl7")->name, "Pen RL 7");
  EXPECT_EQ(factoryBrush("machine.tip.mg9")->name, "Machine MG 9");
  EXPECT_EQ(factoryBrush("machine.tip.mg9")->pressureToOpacity, 0.82);

  const StampBrush& fl7 = *factoryBrush("pen.tip.fl7");
  EXPECT_TRUE(fl7.grainEnabled);
  EXPECT_EQ(fl7.grainDepth, 0.14);
  EXPECT_EQ(fl7.grainLumaSize, 256);
  EXPECT_TRUE(fl7.followDirection);
  for (const char* id : {"pen.tip.rs7", "pen.tip.rm9", "pen.tip.mg9"}) {
    EXPECT_EQ(factoryBrush(id)->tipImage->width(), 264) << id;
    EXPECT_EQ(factoryBrush(id)->spacing, 0.038) << id;
    EXPECT_FALSE(factoryBrush(id)->grainEnabled) << id;
  }
}

TEST_F(DesignBrushFactoryTest, SecondLoadRegistersNothing) {
  const auto before = BrushRegistry::instance().all();
  QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
  EXPECT_EQ(BrushRegistry::instance().all(), before);
  QCoro::waitFor(DesignBrushFactory::ensurePenTipBrush(P::rl7));
  EXPECT_EQ(BrushRegistry::instance().all(), before);
}

TEST_F(DesignBrushFactoryTest, ReloadRestoresFactorySettingsButKeepsTipBrushes) {
  auto& registry = BrushRegistry::instance();
  StampBrush::Changes edit;
  edit.flow = 0.3;
  registry.registerBrush(factoryBrush("stamp.inker")->copyWith(edit));
  const StampBrushPtr pen = factoryBrush("pen.tip.rl7");
  pen->streamline = 0.9;
  QCoro::waitFor(DesignBrushFactory::reloadBuiltInDefaults());
  EXPECT_EQ(factoryBrush("stamp.inker")->flow, 1);
  EXPECT_EQ(factoryBrush("pen.tip.rl7"), pen);
  EXPECT_EQ(pen->streamline, 0.9);
  EXPECT_EQ(defaultsInRegistryOrder(), kDefaultOrder);
  EXPECT_EQ(DesignBrushFactory::loadedDefaultsVersion(), 13);
}

TEST_F(DesignBrushFactoryTest, TipBrushesAreRebuiltWhenTheirTipIsGone) {
  auto& registry = BrushRegistry::instance();
  registry.removeById(QStringLiteral("machine.tip.fm7"));
  QCoro::waitFor(DesignBrushFactory::ensureMachineTipBrush(P::fm7));
  const StampBrushPtr fm7 = factoryBrush("machine.tip.fm7");
  ASSERT_TRUE(fm7);
  EXPECT_EQ(fm7->tipImage->width(), 304);
  EXPECT_EQ(fm7->spacing, 0.082);
  EXPECT_EQ(DesignBrushFactory::_tipRasterVersions().value("machine.tip.fm7"), 9);
  StampBrush::Changes same;
  auto bare = fm7->copyWith(same);
  bare->tipImage.reset();
  registry.registerBrush(bare);
  QCoro::waitFor(DesignBrushFactory::ensureMachineTipBrush(P::fm7));
  EXPECT_NE(factoryBrush("machine.tip.fm7"), bare);
  EXPECT_TRUE(factoryBrush("machine.tip.fm7")->tipImage);
  registry.removeById(QStringLiteral("machine.tip.fm7"));
}

TEST(DesignBrushFactory, StampParameterRows) {
  EXPECT_EQ(DesignBrushFactory::_penStampVisualParams(P::fl7).tipSizePx, 144);
  for (P p : {P::rs7, P::rm9, P::mg9, P::rl3, P::fm5})
    EXPECT_EQ(DesignBrushFactory::_penStampVisualParams(p).tipSizePx, 132);
  for (P p : {P::fm5, P::fm18, P::fl11})
    EXPECT_EQ(DesignBrushFactory::_machineStampVisualParams(p).tipSizePx, 152);
  for (P p : {P::mg9, P::rl7, P::rs18, P::rm49})
    EXPECT_EQ(DesignBrushFactory::_machineStampVisualParams(p).tipSizePx, 120);
}

TEST(DesignBrushFactory, ProceduralTips) {
  QImage solid = DesignBrushFactory::_makeSolidCircleTip();
  EXPECT_EQ(solid.size(), QSize(64, 64));
  EXPECT_EQ(qAlpha(solid.pixel(32, 32)), 255);
  EXPECT_EQ(qAlpha(solid.pixel(0, 0)), 0);
  EXPECT_EQ(qRed(solid.pixel(32, 32)), 255);
  QImage soft = DesignBrushFactory::_makeSoftCircleTip(96, 0.2);
  EXPECT_EQ(soft.size(), QSize(96, 96));
  EXPECT_NEAR(qAlpha(soft.pixel(48 + 10, 48)), 0.15 * 255, 4);  // the middle stop at 0.2 of the radius
  EXPECT_EQ(qAlpha(soft.pixel(1, 1)), 0);
  QImage grain = DesignBrushFactory::_makeGrainTip(64, 0.55);
  EXPECT_EQ(grain, DesignBrushFactory::_makeGrainTip(64, 0.55));
  EXPECT_EQ(DesignBrushFactory::_makeCharcoalTip(), DesignBrushFactory::_makeCharcoalTip());
  EXPECT_EQ(DesignBrushFactory::_makeCharcoalTip().size(), QSize(82, 82));
}

TEST(DesignBrushFactory, PresetsApplyPenValuesThenWetMix) {
  QStringList calls;
  double wet = -1, width = 0;
  bool pressureWidth = false;
  auto pen = [&](double, double, bool, double w, bool pw) {
    calls << "pen";
    width = w;
    pressureWidth = pw;
  };
  auto wetMix = [&](double w) {
    calls << "wet";
    wet = w;
  };
  applyBrushPresetToPenState(pen, wetMix, DesignBrushPreset::charcoal);
  EXPECT_EQ(calls, (QStringList{"pen", "wet"}));
  EXPECT_EQ(wet, 0.2);
  EXPECT_EQ(width, 5.4);
  EXPECT_TRUE(pressureWidth);
  applyBrushPresetToPenState(pen, wetMix, DesignBrushPreset::watercolor);
  EXPECT_EQ(wet, 0.4);
  applyBrushPresetToPenState(pen, wetMix, DesignBrushPreset::wetBrush);
  EXPECT_EQ(wet, 0);
  applyBrushPresetToPenState(pen, wetMix, DesignBrushPreset::lavaggio);
  EXPECT_EQ(width, 18);
  double stab = -1, minDist = -1;
  applyBrushPresetToPenState([&](double s, double d, bool, double, bool) { stab = s, minDist = d; }, {},
                             DesignBrushPreset::secchiello);
  EXPECT_EQ(stab, 0);
  EXPECT_EQ(minDist, 0);
}

TEST(PennelloSfumino, LoadsOnceFromEitherAssetPath) {
  testing::TempDir dir;
  AssetStore& store = AssetStore::instance();
  const auto previous = store.root();
  store.setRoot(dir.path());
  EXPECT_FALSE(QCoro::waitFor(caricaSfuminoPerIlPainter()));
  std::filesystem::create_directories(dir.path() / "shaders");
  testing::writeFileBytes(dir.path() / "shaders/pennello_sfumino.frag", "void main() {}");
  EXPECT_EQ(QCoro::waitFor(caricaSfuminoPerIlPainter()), QByteArray("void main() {}"));
  std::filesystem::remove(dir.path() / "shaders/pennello_sfumino.frag");
  EXPECT_EQ(QCoro::waitFor(caricaSfuminoPerIlPainter()), QByteArray("void main() {}"));
  store.setRoot(previous);
}

}  // namespace
}  // namespace orv
