#include <gtest/gtest.h>

#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_publication.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/layer_info.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/selection_rail_anchor.h"

namespace orv::ui {
namespace {

DesignLayerPtr layerWithStrokeAt(QPointF a, QPointF b) {
  auto layer = std::make_shared<DesignLayer>();
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = {StrokePoint(a, 1), StrokePoint(b, 1)};
  layer->strokes.push_back(stroke);
  return layer;
}

TEST(LayerRows, LayersWhollyOffTheSheetAreLeftOutUnlessActiveOrHoldingText) {
  const auto onSheet = layerWithStrokeAt({10, 10}, {20, 20});
  const auto offSheet = layerWithStrokeAt({-500, -500}, {-400, -450});
  const auto offButHidden = layerWithStrokeAt({900, 900}, {950, 950});
  offButHidden->visible = false;
  const auto withText = layerWithStrokeAt({-500, -500}, {-400, -450});
  withText->texts.push_back(std::make_shared<TextElement>());
  const auto empty = std::make_shared<DesignLayer>();
  const std::vector<DesignLayerPtr> layers{onSheet, offSheet, offButHidden, withText, empty};

  const auto ids = [&](int active, QSizeF paint) {
    std::vector<QString> out;
    for (const LayerInfo& row : buildLayerRows(layers, {.activeIndex = active, .paintSize = paint}))
      out.push_back(row.id);
    return out;
  };
  EXPECT_EQ(ids(0, {400, 560}), (std::vector<QString>{onSheet->id, withText->id, empty->id}));
  EXPECT_EQ(ids(1, {400, 560}), (std::vector<QString>{onSheet->id, offSheet->id, withText->id, empty->id}));
  EXPECT_EQ(ids(0, {1.5, 560}).size(), 5u) << "a sheet narrower than 2 lists every layer";
}

TEST(LayerRows, TheBottomRowIsNeverClippedAndZoneRowsCarryNoGroupOrMaskState) {
  auto bottom = std::make_shared<DesignLayer>();
  bottom->clippingMask = true;
  auto above = std::make_shared<DesignLayer>();
  above->clippingMask = true;
  above->alphaLock = true;
  above->opacitaGruppo = 0.4;
  above->groupId = QStringLiteral("G1");
  above->maschera = std::make_shared<MascheraLivello>();
  const std::vector<DesignLayerPtr> layers{bottom, above};
  const auto main =
      buildLayerRows(layers, {.activeIndex = 1, .paintSize = {400, 560}, .multiSelection = {above->id}});
  ASSERT_EQ(main.size(), 2u);
  EXPECT_FALSE(main[0].clipped);
  EXPECT_TRUE(main[1].clipped);
  EXPECT_TRUE(main[1].isActive);
  EXPECT_TRUE(main[1].alphaLock);
  EXPECT_DOUBLE_EQ(main[1].groupOpacity, 0.4);
  EXPECT_TRUE(main[1].mask.has_value());
  EXPECT_TRUE(main[1].inMultiSelection);
  EXPECT_EQ(main[1].blendMode, QStringLiteral("normal"));

  const auto zone = buildLayerRows(layers, {.activeIndex = 1, .paintSize = {400, 560}, .mainList = false});
  EXPECT_FALSE(zone[1].clipped || zone[1].alphaLock || zone[1].mask.has_value() || zone[1].inMultiSelection);
  EXPECT_DOUBLE_EQ(zone[1].groupOpacity, 1.0);
  EXPECT_EQ(zone[1].groupId, QStringLiteral("G1"));
}

TEST(LayerRows, FloatingFramesTooSmallTakeTheFallback) {
  EXPECT_EQ(floatingSheetFrameSize(QSizeF(5, 500), std::nullopt), QSizeF(595, 842));
  EXPECT_EQ(floatingSheetFrameSize(QSizeF(5, 500), QSizeF(300, 400)), QSizeF(300, 400));
  EXPECT_EQ(floatingSheetFrameSize(QSizeF(8, 8), std::nullopt), QSizeF(8, 8));
  EXPECT_EQ(clampedActiveIndex(7, 3), 2);
  EXPECT_EQ(clampedActiveIndex(-1, 0), 0);
}

TEST(SelectionRailAnchor, ImagesLayersAndContours) {
  const QPointF origin(1000, 0);
  const RailAnchor flat = railForImage({100, 50}, {200, 80}, 0, origin);
  EXPECT_EQ(flat.sceneAnchor, QPointF(1300, 90));
  EXPECT_EQ(flat.height, 80);
  const RailAnchor turned = railForImage({100, 50}, {200, 80}, std::numbers::pi / 2, origin);
  EXPECT_NEAR(turned.sceneAnchor.x(), 1200, 1e-9);
  EXPECT_NEAR(turned.sceneAnchor.y(), 190, 1e-9);
  const RailAnchor tiny = railForImage({100, 50}, {200, 80}, 0.00005, origin);
  EXPECT_EQ(tiny.sceneAnchor, QPointF(1300, 90));
  EXPECT_EQ(tiny.angle, 0.00005);
  const RailAnchor bounds = railForLayerBounds(QRectF(0, 0, 100, 40), 0, origin);
  EXPECT_EQ(bounds.sceneAnchor, QPointF(1100, 20));

  const auto contour = railForContour({{0, 0}, {10, 30}, {4, 12}}, origin);
  ASSERT_TRUE(contour);
  EXPECT_EQ(contour->sceneAnchor, QPointF(1010, 14));
  EXPECT_EQ(contour->height, 30);
  EXPECT_FALSE(railForContour({{0, 0}, {10, 30}}, origin));
}

TEST(LayerGroupNames, TheFirstFreeNumberOfThisList) {
  const auto grouped = [](std::optional<QString> id) {
    auto layer = std::make_shared<DesignLayer>();
    layer->groupId = std::move(id);
    return layer;
  };
  EXPECT_EQ(generateGroupName({}), QStringLiteral("G1"));
  EXPECT_EQ(generateGroupName({grouped("G1"), grouped("G3"), grouped("Nuvole")}), QStringLiteral("G2"));
  EXPECT_EQ(generateGroupName({grouped(QString()), grouped(std::nullopt)}), QStringLiteral("G1"));
}

TEST(PaperTiers, SheetSizesInMillimetres) {
  EXPECT_EQ(paperTierForMm(297, 420), QStringLiteral("A3"));
  EXPECT_EQ(paperTierForMm(421.4, 298.4), QStringLiteral("A3")) << "either way round, within 1.5 mm";
  EXPECT_EQ(paperTierForMm(420, 594), QStringLiteral("A2"));
  EXPECT_EQ(paperTierForMm(210, 297), QStringLiteral("A4"));
  EXPECT_EQ(paperTierPages(QStringLiteral("A3")), 2);
  EXPECT_EQ(paperTierPages(QStringLiteral("A2")), 4);
  EXPECT_EQ(paperTierPages(QStringLiteral("A4")), 1);
}

}  // namespace
}  // namespace orv::ui
