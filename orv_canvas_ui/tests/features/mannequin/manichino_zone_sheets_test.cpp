#include "orv_canvas_ui/src/features/mannequin/manichino_zone_sheets.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

std::vector<QString> names(const ManichinoZoneSheets& sheets) {
  std::vector<QString> out;
  for (const DesignLayerPtr& layer : sheets.layers()) out.push_back(layer->name);
  return out;
}

ManichinoZoneSheets threeLayers() {
  ManichinoZoneSheets sheets;
  sheets.addLayer();
  sheets.addLayer();
  return sheets;
}

ImageElementPtr imageAt(double x, double y) {
  auto image = std::make_shared<ImageElement>();
  image->position = QPointF(x, y);
  image->size = QSizeF(10, 10);
  return image;
}

TEST(ManichinoZoneSheets, ANewZoneHasOneDraftLayerAndAddingNamesTheNextNumber) {
  ManichinoZoneSheets sheets;
  ASSERT_EQ(names(sheets), std::vector<QString>{QStringLiteral("Layer 1")});
  EXPECT_EQ(sheets.activeLayer()->layerKind, DesignLayerKind::draft);
  EXPECT_EQ(sheets.activeIndex(), 0);

  sheets = threeLayers();
  sheets.addLayer();
  EXPECT_EQ(sheets.layers().back()->name, QStringLiteral("Layer 4"));
  EXPECT_EQ(sheets.activeIndex(), 3);
  sheets.addLayer(QStringLiteral("Ombre"));
  EXPECT_EQ(sheets.activeLayer()->name, QStringLiteral("Ombre"));
}

TEST(ManichinoZoneSheets, DuplicatingAndDeletingKeepTheActiveLayerInsideTheList) {
  ManichinoZoneSheets sheets = threeLayers();
  const QString bottom = sheets.layers()[0]->id;
  sheets.duplicateLayer(bottom);
  ASSERT_EQ(sheets.layers().size(), 4u);
  EXPECT_EQ(sheets.layers()[1]->name, QStringLiteral("Layer 1 copy"));
  EXPECT_NE(sheets.layers()[1]->id, bottom);
  EXPECT_EQ(sheets.activeIndex(), 1);

  const struct {
    int active;
    int deleted;
    int wantActive;
  } rows[] = {{2, 2, 1}, {2, 0, 1}, {0, 2, 0}, {1, 0, 1}};
  for (const auto& row : rows) {
    ManichinoZoneSheets s = threeLayers();
    s.selectLayerById(s.layers()[static_cast<std::size_t>(row.active)]->id);
    s.deleteLayer(s.layers()[static_cast<std::size_t>(row.deleted)]->id);
    EXPECT_EQ(s.layers().size(), 2u);
    EXPECT_EQ(s.activeIndex(), row.wantActive) << row.active << " " << row.deleted;
  }

  ManichinoZoneSheets one;
  one.deleteLayer(one.layers()[0]->id);
  EXPECT_EQ(one.layers().size(), 1u) << "the last layer stays";
  one.deleteLayer(QStringLiteral("nobody"));
  one.duplicateLayer(QStringLiteral("nobody"));
  EXPECT_EQ(one.layers().size(), 1u);
}

TEST(ManichinoZoneSheets, TheSelectedImageGoesWithItsImageOrLayerOnly) {
  ManichinoZoneSheets sheets = threeLayers();
  const ImageElementPtr top = sheets.addImageElement(imageAt(0, 0));
  EXPECT_EQ(sheets.selectedImage(), top);
  sheets.deleteLayer(sheets.layers()[0]->id);
  EXPECT_EQ(sheets.selectedImage(), top) << "another layer went";
  sheets.removeImage(QStringLiteral("nobody"));
  EXPECT_EQ(sheets.selectedImage(), top);
  sheets.deleteLayer(sheets.layers().back()->id);
  EXPECT_FALSE(sheets.selectedImageId());

  ManichinoZoneSheets moved;
  moved.addLayer();
  const ImageElementPtr image = moved.addImageElement(imageAt(0, 0));
  moved.layers()[1]->images.clear();
  moved.layers()[0]->images.push_back(image);
  EXPECT_EQ(moved.selectedImage(), image) << "found on the layer other code moved it to";
  moved.setSelectedImageId(std::nullopt);
  EXPECT_FALSE(moved.selectedImage());
  EXPECT_EQ(moved.hitImage(QPointF(5, 5)), image);
  moved.toggleVisibility(moved.layers()[0]->id, false);
  EXPECT_FALSE(moved.hitImage(QPointF(5, 5)));
  moved.removeImage(image->id);
  EXPECT_TRUE(moved.layers()[0]->images.empty());
}

TEST(ManichinoZoneSheets, OpacityVisibilityBlendAndReplaceKeepTheirLimits) {
  ManichinoZoneSheets sheets;
  const QString id = sheets.layers()[0]->id;
  for (const auto& [given, want] :
       {std::pair{0.0, 0.05}, std::pair{-3.0, 0.05}, std::pair{0.4, 0.4}, std::pair{7.0, 1.0}}) {
    sheets.setOpacity(id, given);
    EXPECT_EQ(sheets.activeLayer()->opacity, want) << given;
  }
  sheets.setOpacity(id, std::nan(""));
  EXPECT_EQ(sheets.activeLayer()->opacity, 1.0);
  sheets.toggleVisibility(id, true);
  EXPECT_TRUE(sheets.activeLayer()->visible) << "sets, does not flip";
  sheets.setBlendMode(id, ImageBlendMode::multiply);
  EXPECT_EQ(sheets.activeLayer()->blendMode, ImageBlendMode::multiply);

  sheets.replaceLayers({std::make_shared<DesignLayer>(), std::make_shared<DesignLayer>()}, 5);
  EXPECT_EQ(sheets.activeIndex(), 1);
  sheets.replaceLayers({}, 0);
  EXPECT_EQ(sheets.layers().size(), 2u) << "never empty";
}

TEST(ManichinoZoneSheets, AutomaticLayerNamesShowInTheUsersLanguage) {
  const QString word = S::current()->t(QStringLiteral("design.layer_word"));
  EXPECT_EQ(manichinoLayerDisplayName(QStringLiteral("Layer 12")), word + QStringLiteral(" 12"));
  EXPECT_EQ(manichinoLayerDisplayName(QStringLiteral("Layer 1 copy")), QStringLiteral("Layer 1 copy"));
  EXPECT_EQ(manichinoLayerDisplayName(QStringLiteral("Layer12")), QStringLiteral("Layer12"));
}

}  // namespace
}  // namespace orv::ui
