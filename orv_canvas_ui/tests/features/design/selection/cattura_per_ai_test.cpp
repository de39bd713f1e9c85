#include "orv_canvas_ui/src/features/design/selection/cattura_per_ai.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(CatturaPerAi, TheCropGrowsByFourPercentOfTheLongerSideAndIsClippedNotShifted) {
  const QSizeF canvas(1000, 1000);
  struct Case {
    std::optional<QRectF> bounds;
    std::optional<QRectF> crop;
    const char* why;
  };
  const Case cases[] = {
      {QRectF(10, 10, 100, 50), QRectF(QPointF(6, 6), QPointF(114, 64)), "margin 4"},
      {QRectF(0, 0, 100, 100), QRectF(QPointF(0, 0), QPointF(104, 104)), "touching the edge"},
      {QRectF(1200, 1200, 50, 50), std::nullopt, "wholly outside"},
      {QRectF(10, 10, 0, 50), std::nullopt, "empty"},
      {QRectF(10, 10, std::nan(""), 50), std::nullopt, "not finite"},
      {std::nullopt, std::nullopt, "no bounds"},
  };
  for (const Case& c : cases) EXPECT_EQ(ritaglioPerAi(c.bounds, canvas), c.crop) << c.why;
}

TEST(CatturaPerAi, TheCropOfARasterFloorsAndCeilsItsEdgesAndCopiesPixels) {
  QImage raster(2000, 2000, QImage::Format_ARGB32_Premultiplied);
  raster.fill(Qt::white);
  raster.setPixel(20, 20, qRgb(255, 0, 0));
  raster.setPixel(21, 20, qRgb(0, 0, 255));
  const QImage crop =
      ritagliaDalFoglio(raster, QSizeF(1000, 1000), QRectF(QPointF(10.2, 10.2), QPointF(20.1, 20.1)));
  EXPECT_EQ(crop.size(), QSize(21, 21));
  EXPECT_EQ(crop.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(crop.pixel(1, 0), qRgb(0, 0, 255)) << "copied, not blended";
  EXPECT_EQ(ritagliaDalFoglio(raster, QSizeF(1000, 1000), QRectF(1500, 1500, 5, 5)).size(), QSize(1, 1));
}

TEST(CatturaPerAi, OnlyOneUprightUnflippedImageWithPixelsStandsForTheSelection) {
  auto layer = std::make_shared<DesignLayer>();
  auto image = std::make_shared<ImageElement>();
  image->image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
  auto stroke = std::make_shared<DrawStroke>();
  layer->images = {image};
  layer->strokes = {stroke};
  const SelezioneRettangolo only{.layerId = layer->id, .immagini = {image->id}};
  struct Case {
    double rotation;
    bool flipX;
    bool found;
  };
  for (const Case c : {Case{0.0000005, false, true}, Case{0.01, false, false}, Case{0, true, false}}) {
    image->rotation = c.rotation;
    image->flipX = c.flipX;
    EXPECT_EQ(immagineSolaDellaSelezione(only, *layer) == image, c.found) << c.rotation << c.flipX;
  }
  image->rotation = 0;
  image->flipX = false;
  SelezioneRettangolo withStroke = only;
  withStroke.tratti = {stroke};
  EXPECT_EQ(immagineSolaDellaSelezione(withStroke, *layer), nullptr);
  SelezioneRettangolo elsewhere = only;
  elsewhere.layerId = QStringLiteral("other");
  EXPECT_EQ(immagineSolaDellaSelezione(elsewhere, *layer), nullptr);
  EXPECT_EQ(immagineSolaDellaSelezione(std::nullopt, *layer), nullptr);
  image->image.reset();
  EXPECT_EQ(immagineSolaDellaSelezione(only, *layer), nullptr) << "no pixels in memory";
}

TEST(CatturaPerAi, TheSelectionAloneSharesItsMembersUnderTheSourceIdentity) {
  auto layer = std::make_shared<DesignLayer>();
  layer->name = QStringLiteral("Rosa");
  layer->opacity = 0.5;
  layer->blendMode = ImageBlendMode::multiply;
  layer->alphaLock = true;
  auto kept = std::make_shared<DrawStroke>();
  layer->strokes = {std::make_shared<DrawStroke>(), kept};
  auto text = std::make_shared<TextElement>();
  layer->texts = {text};
  const DesignLayerPtr alone =
      soloLaSelezione(SelezioneRettangolo{.layerId = layer->id, .tratti = {kept}}, *layer);
  EXPECT_EQ(alone->id, layer->id);
  EXPECT_EQ(alone->name, layer->name);
  EXPECT_EQ(alone->opacity, 0.5);
  EXPECT_EQ(alone->blendMode, ImageBlendMode::multiply);
  EXPECT_FALSE(alone->alphaLock) << "every other setting at its default";
  ASSERT_EQ(alone->strokes.size(), 1u);
  EXPECT_EQ(alone->strokes[0], kept) << "shared, not copied";
  EXPECT_TRUE(alone->texts.empty());
  const DesignLayerPtr empty = soloLaSelezione(SelezioneRettangolo{.layerId = layer->id}, *layer);
  EXPECT_TRUE(empty->strokes.empty() && empty->images.empty() && empty->texts.empty());
  EXPECT_EQ(empty->name, layer->name);
}

}  // namespace
}  // namespace orv::ui
