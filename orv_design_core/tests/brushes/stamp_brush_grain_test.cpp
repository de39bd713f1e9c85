#include "orv_design_core/src/brushes/stamp_brush_grain.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/deterministic_random.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/logger.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

using testing::LogCapture;

StampBrushPtr grainBrush(const QString& id = QStringLiteral("test.grain")) {
  auto b = std::make_shared<StampBrush>();
  b->id = id;
  b->grainEnabled = true;
  b->grainDepth = 1;
  b->grainBrightness = 0.5;
  b->grainContrast = 0.5;
  return b;
}

void setFlatTile(StampBrush& b, std::uint8_t value) {
  b.grainLuma = std::make_shared<std::vector<std::uint8_t>>(256 * 256, value);
  b.grainLumaSize = 256;
}

TEST(StampBrushGrain, ProceduralTilesAreDeterministicPerSeed) {
  const auto a = proceduralGrainTileBytes(256, 1234);
  ASSERT_EQ(a.size(), 65536u);
  EXPECT_EQ(a, proceduralGrainTileBytes(256, 1234));
  EXPECT_NE(a, proceduralGrainTileBytes(256, 1235));
  // Grey 140 moved by speckles and scratches: values spread around it.
  int darker = 0, lighter = 0;
  for (auto v : a) (v < 140 ? darker : v > 140 ? lighter : darker) += v != 140;
  EXPECT_GT(darker, 1000);
  EXPECT_GT(lighter, 1000);
  EXPECT_TRUE(proceduralGrainTileBytes(0, 1).empty());

  auto b1 = grainBrush(), b2 = grainBrush();
  QCoro::waitFor(installProceduralGrainTile(b1, 99));
  QCoro::waitFor(installProceduralGrainTile(b2, 99));
  EXPECT_EQ(*b1->grainLuma, *b2->grainLuma);
  EXPECT_EQ(b1->grainLumaSize, 256);
  QCoro::waitFor(installProceduralGrainTile(b2));
  EXPECT_EQ(*b2->grainLuma, proceduralGrainTileBytes(256, defaultGrainSeed(*b2)));
  EXPECT_EQ(defaultGrainSeed(*b2), stableTextHash("test.grain") ^ 0x13579ADFu);

  auto off = grainBrush();
  off->grainEnabled = false;
  QCoro::waitFor(installProceduralGrainTile(off));
  EXPECT_FALSE(off->grainLuma);
}

TEST(StampBrushGrain, OpacityFactor) {
  auto b = grainBrush();
  setFlatTile(*b, 0);
  EXPECT_DOUBLE_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {3, 3}), 0.28);
  setFlatTile(*b, 255);
  EXPECT_DOUBLE_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {3, 3}), 1);
  b->grainDepth = 2;
  setFlatTile(*b, 0);
  EXPECT_DOUBLE_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {3, 3}), 0.08);
  b->grainDepth = 0.00005;
  EXPECT_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {3, 3}), 1);
  b->grainDepth = 1;
  b->grainEnabled = false;
  EXPECT_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {3, 3}), 1);
}

TEST(StampBrushGrain, TileLookupWrapsAndClampsScale) {
  auto b = grainBrush();
  std::vector<std::uint8_t> tile(256 * 256, 0);
  for (int row = 0; row < 256; ++row) tile[255 + 256 * row] = 255;  // last column white
  b->grainLuma = std::make_shared<std::vector<std::uint8_t>>(tile);
  b->grainLumaSize = 256;
  EXPECT_DOUBLE_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {-1, 0}), 1);    // u = -1 is column 255
  EXPECT_DOUBLE_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {1, 0}), 0.28);  // column 0
  b->grainScale = 0.01;  // used as 0.12: a cell of 0.498 px
  EXPECT_DOUBLE_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {255 * 0.498 + 0.1, 0}), 1);
  b->grainScale = 20;  // used as 9: a cell of 37.35 px
  EXPECT_DOUBLE_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {-1, 0}), 1);
  EXPECT_DOUBLE_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {-37, 0}), 1);
  EXPECT_DOUBLE_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {-38, 0}), 0.28);
  EXPECT_DOUBLE_EQ(StampBrushGrain::grainOpacityMultiplier(*b, {std::nan(""), 0}),
                   StampBrushGrain::grainOpacityMultiplier(*b, {std::nan(""), 5}));
}

TEST(StampBrushGrain, HashNoiseWithoutATile) {
  const double n = stampBrushGrainHashNoise({10, 20}, 77, 0.3, 1);
  EXPECT_EQ(n, stampBrushGrainHashNoise({10, 20}, 77, 0.3, 1));
  double lo = 1, hi = 0;
  for (int i = 0; i < 400; ++i) {
    const double v = stampBrushGrainHashNoise({i * 7.0, -i * 3.0}, 77, 0.3, 1);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 1);
  EXPECT_GT(hi - lo, 0.3);
  EXPECT_GE(stampBrushGrainHashNoise({1e300, -1e300}, 1, 0, 1), 0);
  auto b = grainBrush();
  const double f = StampBrushGrain::grainOpacityMultiplier(*b, {12, 12});
  EXPECT_GE(f, 0.28);
  EXPECT_LE(f, 1);
}

TEST(StampBrushGrain, ImageTilesAndRefresh) {
  QImage picture(4, 2, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  auto off = grainBrush();
  off->grainEnabled = false;
  attachGrainTileFromImage(*off, picture);
  EXPECT_FALSE(off->grainLuma);

  auto b = grainBrush();
  attachGrainTileFromImage(*b, picture);
  ASSERT_TRUE(b->grainLuma);
  EXPECT_TRUE(b->grainTileFromImage);
  EXPECT_EQ((*b->grainLuma)[0], 0);            // from pixel (0, 0)
  EXPECT_EQ((*b->grainLuma)[64], 255);         // column 64 samples x = 1
  EXPECT_EQ((*b->grainLuma)[256 * 128], 255);  // row 128 samples y = 1

  // An image tile is never rebuilt by ensure or refresh while grain is on...
  auto tile = b->grainLuma;
  QCoro::waitFor(ensureGrainResourcesForBrush(b));
  QCoro::waitFor(refreshGrainResourcesForBrush(b));
  EXPECT_EQ(b->grainLuma, tile);
  // ...and dropped with its flag when grain is turned off.
  b->grainEnabled = false;
  QCoro::waitFor(refreshGrainResourcesForBrush(b));
  EXPECT_FALSE(b->grainLuma);
  EXPECT_EQ(b->grainLumaSize, 0);
  EXPECT_FALSE(b->grainTileFromImage);

  auto none = grainBrush();
  none->grainEnabled = false;
  QCoro::waitFor(ensureGrainResourcesForBrush(none));
  EXPECT_FALSE(none->grainLuma);
}

class GrainAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = AssetStore::instance().root();
    AssetStore::instance().setRoot(dir_.path());
    std::filesystem::create_directories(dir_.path() / "packages/orv_design_core/assets/grain");
  }
  void TearDown() override { AssetStore::instance().setRoot(previous_); }
  void writePicture(const std::string& name, const QImage& img) {
    img.save(QString::fromStdString((dir_.path() / "packages/orv_design_core/assets/grain" / name).string()));
  }
  testing::TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(GrainAssets, AssetPictureBecomesTheTile) {
  QImage grey(8, 8, QImage::Format_ARGB32);
  grey.fill(qRgb(100, 100, 100));
  writePicture("carta.png", grey);
  auto b = grainBrush();
  b->grainAssetId = QStringLiteral("  carta ");
  QCoro::waitFor(ensureGrainResourcesForBrush(b));
  ASSERT_TRUE(b->grainLuma);
  EXPECT_FALSE(b->grainTileFromImage);
  EXPECT_EQ((*b->grainLuma)[1000], (54 * 100 + 183 * 100 + 19 * 100) >> 8);
}

TEST_F(GrainAssets, MissingOrUnsafeAssetsFallBackToAProceduralTile) {
  struct Case {
    const char* id;
    const char* reason;
  };
  for (Case c : {Case{"assente", "asset not found"},
                 {"../../../secret", "asset id not allowed"},
                 {"a/b", "asset id not allowed"},
                 {"x..y", "asset id not allowed"},
                 {"C:evil", "asset id not allowed"}}) {
    SCOPED_TRACE(c.id);
    LogCapture log;
    auto b = grainBrush();
    b->grainAssetId = QString::fromLatin1(c.id);
    QCoro::waitFor(attachAssetGrainTile(b));
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0],
              QStringLiteral("orv_design_core: grain asset \"packages/orv_design_core/assets/grain/") + c.id +
                  ".png\" failed (" + c.reason + ")");
    ASSERT_TRUE(b->grainLuma);
    EXPECT_EQ(*b->grainLuma, proceduralGrainTileBytes(256, stableTextHash(b->id) ^ stableTextHash(c.id)));
  }
  EXPECT_TRUE(isSafeGrainAssetId("paper_fine-2.v1"));
  EXPECT_FALSE(isSafeGrainAssetId(""));
}

TEST_F(GrainAssets, UndecodablePictureFallsBack) {
  testing::writeFileBytes(dir_.path() / "packages/orv_design_core/assets/grain/rotto.png", "not a png");
  LogCapture log;
  auto b = grainBrush();
  b->grainAssetId = QStringLiteral("rotto");
  QCoro::waitFor(attachAssetGrainTile(b));
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_TRUE(log.lines[0].endsWith("failed (not a decodable image)"));
  EXPECT_TRUE(b->grainLuma);
}

TEST(StampBrushGrain, SavedSettingsHandOverImageTiles) {
  BrushRegistry& registry = BrushRegistry::instance();
  auto plain = grainBrush(QStringLiteral("test.apply.plain"));
  plain->tipImage = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
  auto imported = grainBrush(QStringLiteral("test.apply.imported"));
  QImage picture(2, 2, QImage::Format_ARGB32);
  picture.fill(Qt::gray);
  attachGrainTileFromImage(*imported, picture);
  const auto importedTile = imported->grainLuma;
  registry.registerBrush(plain);
  registry.registerBrush(imported);

  BrushEngineConfig a = BrushEngineConfig::fromStampBrush(*plain);
  a.flow = 0.3;
  BrushEngineConfig b = BrushEngineConfig::fromStampBrush(*imported);
  b.grainEnabled = false;
  b.spacing = 0.5;
  BrushEngineConfig unknown;
  unknown.id = QStringLiteral("test.apply.none");
  EXPECT_EQ(applyBrushEngineConfigsToRegistry({a, unknown, b}), 2);

  auto newPlain = registry.byId(QStringLiteral("test.apply.plain"));
  EXPECT_NE(newPlain, plain);
  EXPECT_EQ(newPlain->flow, 0.3);
  EXPECT_EQ(newPlain->tipImage->constBits(), plain->tipImage->constBits());
  auto newImported = registry.byId(QStringLiteral("test.apply.imported"));
  EXPECT_EQ(newImported->spacing, 0.5);
  EXPECT_TRUE(newImported->grainEnabled);
  EXPECT_TRUE(newImported->grainTileFromImage);
  EXPECT_EQ(newImported->grainLuma, importedTile);
  EXPECT_FALSE(imported->grainTileFromImage);
  EXPECT_FALSE(imported->grainLuma);
  EXPECT_EQ(imported->grainLumaSize, 0);

  registry.removeById(QStringLiteral("test.apply.plain"));
  registry.removeById(QStringLiteral("test.apply.imported"));
}

TEST(AssetStore, RefusesKeysOutsideTheFolder) {
  AssetStore store;
  store.setRoot("/tmp/assets-root");
  EXPECT_FALSE(store.pathOf("../x"));
  EXPECT_FALSE(store.pathOf("a/../../x"));
  EXPECT_FALSE(store.pathOf("/etc/passwd"));
  EXPECT_FALSE(store.pathOf(""));
  EXPECT_EQ(store.pathOf("shaders/a.frag"), std::filesystem::path("/tmp/assets-root/shaders/a.frag"));
  EXPECT_FALSE(store.load("shaders/missing.frag"));
}

}  // namespace
}  // namespace orv
