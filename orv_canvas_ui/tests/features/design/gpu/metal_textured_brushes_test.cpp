#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "orv_canvas_ui/src/features/design/gpu/metal_catalog_brush_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_textured_brush_loader.h"
#include "orv_canvas_ui/tests/features/design/metal_brush_test_support.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/asset_store.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using Loader = MetalTexturedBrushLoader;
using Catalog = MetalCatalogBrushGpu;

class MetalTexturedBrushesTest : public testing::MetalBrushFixture {
 protected:
  void SetUp() override {
    MetalBrushFixture::SetUp();
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  }
  void TearDown() override {
    Loader::_dimentica();
    BrushRegistry::instance().removeById(QStringLiteral("brush.import.test"));
    MetalBrushFixture::TearDown();
  }
  const Json& upload(const std::string& slot) const {
    for (auto it = host->calls.rbegin(); it != host->calls.rend(); ++it)
      if (it->method == "setBrushTexture" && it->arguments["slot"] == slot) return it->arguments;
    throw std::out_of_range(slot);
  }
  static StampBrushPtr imported(QImage tip, int grainSide = 0) {
    auto b = std::make_shared<StampBrush>();
    b->id = QStringLiteral("brush.import.test");
    b->tipImage = std::move(tip);
    b->spacing = 0.2;
    b->grainEnabled = grainSide > 0;
    b->grainDepth = 0.5;
    if (grainSide > 0) {
      b->grainLuma =
          std::make_shared<const std::vector<std::uint8_t>>(std::size_t(grainSide) * grainSide, 255);
      b->grainLumaSize = grainSide;
    }
    BrushRegistry::instance().registerBrush(b);
    return b;
  }
  static QImage filled(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(c);
    return image;
  }
};

TEST_F(MetalTexturedBrushesTest, WatercolourUploadsItsStripAndGrainOnceThenStamps) {
  MetalCanvasBrushBridge::applyForBrushId(QStringLiteral("stamp.watercolor"), *controller, 0xFF000000, 4, 1);
  // While the host runs watercolour draws procedurally; the textured path is direct.
  EXPECT_EQ(uploads(), 0);
  ASSERT_TRUE(Loader::applyToMetal(*controller, QStringLiteral("stamp.watercolor"), Qt::black, {}, 4, 2));
  const QImage first =
      Loader::_loadAssetImage(QStringLiteral("packages/orv_canvas_ui/assets/brushes/watercolor_0.png"));
  EXPECT_EQ(upload("shape")["width"], 5 * first.width());
  EXPECT_EQ(upload("shape")["height"], first.height());
  EXPECT_EQ(upload("shape")["cells"], 5);
  EXPECT_EQ(upload("grain")["cells"], 1);
  EXPECT_EQ(sent()["kind"], orv::nativeValue(metal::MetalBrushKind::texturedStamp));
  EXPECT_DOUBLE_EQ(sent()["flow"], 0.35);
  EXPECT_DOUBLE_EQ(sent()["spacingFrac"], 0.22);
  EXPECT_DOUBLE_EQ(sent()["grainScale"], 340);
  EXPECT_DOUBLE_EQ(sent()["baseRadius"], 8);
  host->calls.clear();
  Loader::applyToMetal(*controller, QStringLiteral("stamp.watercolor"), Qt::black, {}, 4, 1);
  EXPECT_EQ(uploads(), 0);
  EXPECT_FALSE(Loader::applyToMetal(*controller, QStringLiteral("stamp.pencil6b"), Qt::black, {}, 4, 1));
}

TEST_F(MetalTexturedBrushesTest, AdjustmentsMoveTheTexturedStamp) {
  MetalBrushInputs in;
  in.regolazioni = RegolazioniTratto{2, 1, 0, 0, 0};
  Loader::applyToMetal(*controller, QStringLiteral("stamp.dryink"), Qt::black, in, 4, 1);
  EXPECT_DOUBLE_EQ(sent()["flow"], 1);  // 0.8 doubled, clamped
  EXPECT_DOUBLE_EQ(sent()["followDirection"], 1);
}

TEST_F(MetalTexturedBrushesTest, ResidencyFollowsTheLastBrushAndEveryNewCanvas) {
  Loader::applyToMetal(*controller, QStringLiteral("stamp.watercolor"), Qt::black, {}, 4, 1);
  Loader::applyToMetal(*controller, QStringLiteral("stamp.dryink"), Qt::black, {}, 4, 1);
  host->calls.clear();
  Loader::applyToMetal(*controller, QStringLiteral("stamp.watercolor"), Qt::black, {}, 4, 1);
  EXPECT_EQ(uploads(), 2);
  // The same client on a new engine canvas holds none of the images.
  controller->dispose();
  controller->initialize(16, 16);
  host->calls.clear();
  Loader::applyToMetal(*controller, QStringLiteral("stamp.watercolor"), Qt::black, {}, 4, 1);
  EXPECT_EQ(uploads(), 2);
}

TEST_F(MetalTexturedBrushesTest, MasksAreAlphaUnlessTheImageIsOpaque) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 255, 255, 255));
  image.setPixel(1, 0, qRgba(0, 0, 0, 255));
  EXPECT_EQ(Loader::_maskBytes(image), (std::vector<std::uint8_t>{255, 0}));
  image.setPixel(1, 0, qRgba(0, 0, 0, 249));
  EXPECT_EQ(Loader::_maskBytes(image), (std::vector<std::uint8_t>{255, 249}));
  image.setPixel(0, 0, qRgba(10, 20, 30, 255));
  image.setPixel(1, 0, qRgba(10, 20, 30, 255));
  EXPECT_EQ(Loader::maskRgbaFromImage(image), (std::vector<std::uint8_t>(8, (2990 + 11740 + 3420) / 1000)));
}

TEST_F(MetalTexturedBrushesTest, ASmallerShapeLeavesTheRestOfItsCellEmpty) {
  QTemporaryDir dir;
  filled(4, 4, Qt::white).save(dir.filePath(QStringLiteral("a.png")));
  filled(2, 2, Qt::white).save(dir.filePath(QStringLiteral("b.png")));
  filled(3, 3, Qt::gray).save(dir.filePath(QStringLiteral("g.png")));
  AssetStore::instance().setRoot(dir.path().toStdString());
  const DecodedBrush d =
      Loader::_decode({QStringLiteral("g.png"), {QStringLiteral("a.png"), QStringLiteral("b.png")}, {}});
  EXPECT_EQ(d.shapeWidth, 8);
  EXPECT_EQ(d.cells, 2);
  auto at = [&](int x, int y) { return d.shape[(std::size_t(y) * 8 + x) * 4 + 3]; };
  EXPECT_EQ(at(3, 3), 255);
  EXPECT_EQ(at(5, 1), 255);
  EXPECT_EQ(at(6, 0), 0);
  EXPECT_EQ(at(4, 2), 0);
  EXPECT_EQ(d.grainWidth, 3);
  EXPECT_THROW(Loader::_decode({QStringLiteral("missing.png"), {QStringLiteral("a.png")}, {}}),
               std::runtime_error);
}

TEST_F(MetalTexturedBrushesTest, EraserShapes) {
  EXPECT_DOUBLE_EQ(*Loader::applyEraserShape(*controller, QStringLiteral("stamp.dryink"), std::nullopt, 0),
                   0.09);
  EXPECT_EQ(upload("shape")["cells"], 4);
  EXPECT_EQ(uploads(), 1);
  host->calls.clear();
  EXPECT_FALSE(
      Loader::applyEraserShape(*controller, QStringLiteral("brush.big"), filled(2000, 1000, Qt::white), 0.3));
  EXPECT_FALSE(Loader::applyEraserShape(*controller, QStringLiteral("brush.none"), std::nullopt, 0.3));
  EXPECT_EQ(uploads(), 0);
  EXPECT_DOUBLE_EQ(
      *Loader::applyEraserShape(*controller, QStringLiteral("brush.dot"), filled(8, 8, Qt::white), 0), 0.22);
  EXPECT_DOUBLE_EQ(
      *Loader::applyEraserShape(*controller, QStringLiteral("brush.dot"), filled(8, 8, Qt::white), 0.01),
      0.05);
  EXPECT_EQ(uploads(), 1);

  // Through the bridge: a shaped eraser sends the shape mask and the answered spacing.
  imported(filled(8, 8, Qt::white));
  MetalCanvasBrushBridge::applyEraser(*controller, QStringLiteral("brush.import.test"), false, 10, 1, 0.5);
  EXPECT_EQ(sent()["shapeMask"], 1.0);
  EXPECT_DOUBLE_EQ(sent()["spacingFrac"], 0.2);
  EXPECT_DOUBLE_EQ(sent()["flow"], MetalCanvasBrushBridge::eraserFlowFor(true, 10, 0.5, 0.2));
}

TEST_F(MetalTexturedBrushesTest, CatalogueStampAndGrainTile) {
  BrushEngineConfig c;
  c.grainEnabled = true;
  c.grainDepth = 0.5;
  c.grainScale = 1;
  EXPECT_NEAR(Catalog::stampParamsFor(c, 128, 2).grainScale, 1062.4, 1e-9);
  c.grainDepth = 0.0001;
  EXPECT_EQ(Catalog::stampParamsFor(c, 128, 2).grainScale, 256);
  EXPECT_EQ(Catalog::stampParamsFor(c, 128, 2).grainDepth, 0);
  const std::uint8_t luma[] = {255, 0};
  EXPECT_EQ(Catalog::grainRgbaFromLuma(luma, 2, 0.5, 0.5),
            (std::vector<std::uint8_t>{255, 255, 255, 255, 71, 71, 71, 71}));
}

TEST_F(MetalTexturedBrushesTest, AnImportedBrushStampsItsTipWithItsGrain) {
  const StampBrushPtr b = imported(filled(6, 5, Qt::white), 4);
  EXPECT_TRUE(Catalog::usaLaTexture(b->id));
  EXPECT_FALSE(MetalCanvasBrushBridge::replayConfigFor(b->id, 0xFF000000, 2, 1));
  MetalCanvasBrushBridge::applyForBrushId(b->id, *controller, 0xFF000000, 3, 1);
  EXPECT_EQ(upload("shape")["width"], 6);
  EXPECT_EQ(upload("grain")["width"], 4);
  EXPECT_EQ(sent()["kind"], orv::nativeValue(metal::MetalBrushKind::texturedStamp));
  EXPECT_DOUBLE_EQ(sent()["grainScale"], 4 * 1 * 4.15);
  host->calls.clear();
  MetalCanvasBrushBridge::applyForBrushId(b->id, *controller, 0xFF000000, 3, 1);
  EXPECT_EQ(uploads(), 0);

  // No grain bytes: the stamp carries no grain at all.
  b->grainLuma.reset();
  MetalCanvasBrushBridge::applyForBrushId(b->id, *controller, 0xFF000000, 3, 1);
  EXPECT_EQ(sent()["grainDepth"], 0);
  EXPECT_EQ(sent()["grainScale"], 256);
}

TEST_F(MetalTexturedBrushesTest, ANewGrainTileIsUploadedEvenWhereTheOldOneLived) {
  const StampBrushPtr b = imported(filled(6, 5, Qt::white), 4);
  MetalCanvasBrushBridge::applyForBrushId(b->id, *controller, 0xFF000000, 3, 1);
  // Free the tile and make a new one of the same size, likely at the same address.
  for (int i = 0; i < 3; ++i) {
    b->grainLuma.reset();
    b->grainLuma = std::make_shared<const std::vector<std::uint8_t>>(16, 100 + i);
    host->calls.clear();
    MetalCanvasBrushBridge::applyForBrushId(b->id, *controller, 0xFF000000, 3, 1);
    EXPECT_EQ(uploads(), 2) << i;
  }
  // A new tip image object, same pixels: a new image, uploaded again.
  b->tipImage = filled(6, 5, Qt::white);
  host->calls.clear();
  MetalCanvasBrushBridge::applyForBrushId(b->id, *controller, 0xFF000000, 3, 1);
  EXPECT_EQ(uploads(), 2);
}

}  // namespace
}  // namespace orv::ui
