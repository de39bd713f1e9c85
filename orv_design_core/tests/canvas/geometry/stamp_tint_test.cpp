#include "orv_design_core/src/canvas/geometry/stamp_tint.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/testing/log_capture.h"

namespace orv {
namespace {

TEST(StampTint, OpacityReplacesTheInkAlpha) {
  EXPECT_EQ(resolveStampTintMode(true), StampTintMode::srcIn);
  EXPECT_EQ(resolveStampTintMode(false), StampTintMode::srcIn);
  struct Case {
    quint32 ink;
    double opacity;
    quint32 tint;
  };
  for (Case c : {Case{0xFF102030, 1.4, 0xFF102030},
                 {0xFF102030, -0.2, 0x00102030},
                 {0x80102030, 1.0, 0xFF102030},
                 {0x80102030, 0.5, 0x80102030}}) {
    CanvasPaint paint = CanvasPaint::fill(0xFF00FF00, CanvasBlendMode::multiply);
    applyStampTintFilter(paint, c.ink, c.opacity);
    ASSERT_TRUE(paint.colorFilter);
    EXPECT_EQ(paint.colorFilter->color, c.tint);
    EXPECT_EQ(paint.colorFilter->mode, CanvasBlendMode::srcIn);
    EXPECT_EQ(paint.color, 0xFF00FF00u);
    EXPECT_EQ(paint.blendMode, CanvasBlendMode::multiply);
  }
}

TEST(StampTint, TintedStampKeepsTheBasePaintSettings) {
  RecordingCanvas canvas;
  QImage tip(8, 8, QImage::Format_ARGB32_Premultiplied);
  tip.fill(Qt::white);
  CanvasPaint base = CanvasPaint::fill(0x40FF0000, CanvasBlendMode::screen);
  base.filterQuality = CanvasFilterQuality::high;
  base.maskBlurSigma = 1.5;
  base.antiAlias = false;
  EXPECT_TRUE(drawTintedStampImageRect(canvas, QRectF(1, 2, 16, 16), tip, 0xFF0000FF, false, 0.5,
                                       QRectF(0, 0, 8, 8), base));
  ASSERT_EQ(canvas.commands().size(), 1u);
  const CanvasOp& c = canvas.commands()[0];
  EXPECT_EQ(c.kind, CanvasOp::Kind::drawImageRect);
  EXPECT_EQ(c.paint.blendMode, CanvasBlendMode::screen);
  EXPECT_EQ(c.paint.filterQuality, CanvasFilterQuality::high);
  EXPECT_EQ(c.paint.maskBlurSigma, 1.5);
  EXPECT_FALSE(c.paint.antiAlias);
  EXPECT_EQ(c.paint.alpha(), 1);
  EXPECT_EQ(c.paint.colorFilter->color, 0x800000FFu);
  EXPECT_EQ(c.rect, QRectF(1, 2, 16, 16));
}

TEST(StampTint, BakeLookupLogsWhyStrokesAreSkipped) {
  testing::LogCapture log;
  auto bare = std::make_shared<StampBrush>();
  bare->id = QStringLiteral("test.bake.bare");
  auto tipped = std::make_shared<StampBrush>();
  tipped->id = QStringLiteral("test.bake.tipped");
  tipped->tipImage = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
  BrushRegistry::instance().registerBrush(bare);
  BrushRegistry::instance().registerBrush(tipped);

  EXPECT_FALSE(stampBrushForBake(std::nullopt, "raster_bake"));
  EXPECT_FALSE(stampBrushForBake(QStringLiteral("test.bake.none"), "live_paint"));
  EXPECT_EQ(stampBrushForBake(QStringLiteral("test.bake.bare"), "raster_bake"), bare);
  EXPECT_EQ(stampBrushForBake(QStringLiteral("test.bake.tipped"), "raster_bake"), tipped);
  EXPECT_EQ(log.lines, (QStringList{"code=brush_id_null brushId= context=raster_bake",
                                    "code=brush_not_registered brushId=test.bake.none context=live_paint",
                                    "code=tip_image_null brushId=test.bake.bare context=raster_bake"}));
  BrushRegistry::instance().removeById(bare->id);
  BrushRegistry::instance().removeById(tipped->id);
}

}  // namespace
}  // namespace orv
