#include <gtest/gtest.h>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/canvas/layer_raster_baker.h"
#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_design_core/tests/canvas/canvas_test_support.h"

namespace orv {
namespace {

std::vector<CanvasOp> paintCommands(const DesignCanvasPainter& painter) {
  RecordingCanvas canvas;
  painter.paint(canvas, kSheet);
  EXPECT_EQ(canvas.saveCount(), 1);
  return canvas.commands();
}

TEST(DesignCanvasPainterPassOrder, EmptyDocumentPaintsBackgroundGrainGridGuidesAndChrome) {
  DesignCanvasPainterInputs in;
  in.canvasPaperGrain = 0.5;
  in.showGrid = true;
  in.symmetryVertical = true;
  in.selectionMarquee = QRectF(10, 10, 20, 20);
  const auto all = paintCommands(DesignCanvasPainter(0, 0xFF202020, {}, 37.8, in));
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0].kind, CanvasOp::Kind::drawRect);
  EXPECT_EQ(all[0].paint.color, 0xFF202020u);
  EXPECT_EQ(all[1].kind, CanvasOp::Kind::drawPicture);
  EXPECT_EQ(countOps(all, CanvasOp::Kind::clipRect), 1);  // the guides' clip
  // Grid: 3 + 3 lines; guide: 1 line; marquee: dashes on four sides.
  EXPECT_GT(countOps(all, CanvasOp::Kind::drawLine), 7);
}

TEST(DesignCanvasPainterPassOrder, GrainNeedsStrengthAndBackground) {
  DesignCanvasPainterInputs in;
  in.canvasPaperGrain = 0.00005;
  EXPECT_EQ(countOps(paintCommands(DesignCanvasPainter(0, 0, {}, 1, in)), CanvasOp::Kind::drawPicture), 0);
  in.canvasPaperGrain = 1.7;  // drawn as 1
  in.skipBackgroundFill = true;
  EXPECT_EQ(countOps(paintCommands(DesignCanvasPainter(0, 0, {}, 1, in)), CanvasOp::Kind::drawPicture), 0);
}

TEST(DesignCanvasPainterPassOrder, SingleLayerPaintsHaveNoGridGuidesOrChrome) {
  DesignCanvasPainterInputs in;
  in.showGrid = true;
  in.symmetryAxes = 4;
  in.selectionMarquee = QRectF(10, 10, 20, 20);
  in.paintOnlyLayerIndex = 0;
  in.skipBackgroundFill = true;
  auto layer = std::make_shared<DesignLayer>();
  EXPECT_TRUE(paintCommands(DesignCanvasPainter(0, 0, {layer}, 1, in)).empty());
}

TEST(DesignCanvasPainterPassOrder, ChromeSplitAndChromeOnlyPainters) {
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes = {pen({10, 10}, {20, 20})};
  DesignCanvasPainterInputs in;
  in.selectionMarquee = QRectF(10, 10, 20, 20);
  in.chromeSplit = true;
  const auto document = paintCommands(DesignCanvasPainter(0, 0xFFFFFFFF, {layer}, 1, in));
  in.chromeOverlayOnly = true;
  const auto chrome = paintCommands(DesignCanvasPainter(0, 0xFFFFFFFF, {layer}, 1, in));
  EXPECT_EQ(countOps(document, CanvasOp::Kind::drawLine), 1);  // the stroke, no marquee
  EXPECT_EQ(countOps(chrome, CanvasOp::Kind::drawRect), 0);    // no background
  EXPECT_GT(countOps(chrome, CanvasOp::Kind::drawLine), 1);    // marquee only
  // The GPU engine shows the document: the chrome-only painter first paints what lies
  // outside the window.
  auto escaping = pen({90, 90}, {130, 130});
  escaping->escapesSheet = true;
  layer->strokes.push_back(escaping);
  in.metalOwnsDocument = true;
  EXPECT_EQ(countOps(paintCommands(DesignCanvasPainter(0, 0, {layer}, 1, in)), CanvasOp::Kind::clipPath), 1);
}

TEST(DesignCanvasPainterPassOrder, TextsAndQuotesTheEngineDrawsAreLeftOutOfTheDocumentPass) {
  auto layer = std::make_shared<DesignLayer>();
  auto text = std::make_shared<TextElement>();
  text->text = QStringLiteral("Ab");
  text->position = QPointF(10, 10);
  layer->texts = {text};
  auto quote = pen({10, 60}, {80, 60});
  quote->isMeasureQuote = true;
  layer->strokes = {quote};
  DesignCanvasPainterInputs in;
  in.skipBackgroundFill = true;
  in.metalOwnsInkDisplay = true;
  in.metalOwnsDocument = true;
  const int drawn =
      countOps(paintCommands(DesignCanvasPainter(0, 0, {layer}, 1, in)), CanvasOp::Kind::drawPath);
  EXPECT_GT(drawn, 0) << "the CPU lays the texts and quotes under the engine";
  in.scritteSulMotore = true;
  EXPECT_TRUE(paintCommands(DesignCanvasPainter(0, 0, {layer}, 1, in)).empty());
}

TEST(DesignCanvasPainterPassOrder, OwnLayerIsBoundedByTheLayerContent) {
  auto layer = std::make_shared<DesignLayer>();
  auto s = pen({40, 40}, {50, 50});
  s->width = 2;
  layer->strokes = {s};
  const auto all = paintCommands(DesignCanvasPainter(0, 0, {layer}, 1));
  const auto own = std::find_if(all.begin(), all.end(),
                                [](const CanvasOp& c) { return c.kind == CanvasOp::Kind::saveLayer; });
  ASSERT_NE(own, all.end());
  // Each point's square of half side width + 8, grown by 12.
  EXPECT_EQ(*own->rect, QRectF(QPointF(40 - 10 - 12, 40 - 10 - 12), QPointF(50 + 10 + 12, 50 + 10 + 12)));
  layer->layerKind = DesignLayerKind::measures;
  const auto measures = paintCommands(DesignCanvasPainter(0, 0, {layer}, 1));
  EXPECT_EQ(*std::find_if(measures.begin(), measures.end(),
                          [](const CanvasOp& c) { return c.kind == CanvasOp::Kind::saveLayer; })
                 ->rect,
            QRectF(QPointF(0, 0), kSheet));
}

TEST(DesignCanvasPainterPassOrder, SmudgeAndRecolourRunsGoThroughTheQueue) {
  auto dot = std::make_shared<DrawStroke>();
  dot->points = {StrokePoint(QPointF(50, 50))};
  dot->width = 80;
  dot->color = 0xFFFF0000;
  auto recolour = std::make_shared<DrawStroke>();
  recolour->brushId = QStringLiteral("stamp.secchiello");
  recolour->color = 0xFF0000FF;
  recolour->points = puntiDelSecchiello({{QPointF(0, 0), QPointF(50, 0), QPointF(50, 100), QPointF(0, 100)}},
                                        Ricolora{{255, 0, 0}, {0, 0, 0}});
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes = {dot, recolour};
  QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(0);
  {
    QPainterCanvas canvas(image);
    DesignCanvasPainterInputs in;
    in.skipBackgroundFill = true;
    DesignCanvasPainter(0, 0, {layer}, 1, in).paint(canvas, kSheet);
  }
  EXPECT_EQ(image.pixelColor(40, 50), QColor(0, 0, 255));  // the red under the bucket recoloured
  EXPECT_EQ(image.pixelColor(60, 50), QColor(255, 0, 0));
  // A smudge without the engine's program is declined: the strokes are drawn one by one.
  auto smudge = std::make_shared<DrawStroke>();
  smudge->brushId = QStringLiteral("stamp.sfumino");
  smudge->points = {StrokePoint(QPointF(10, 10)), StrokePoint(QPointF(20, 10))};
  layer->strokes = {dot, smudge};
  const auto all = paintCommands(DesignCanvasPainter(0, 0, {layer}, 1));
  EXPECT_EQ(countOps(all, CanvasOp::Kind::drawImageRect), 0);
}

TEST(DesignCanvasPainterPassOrder, PreviewOverrideSamplesNearestOnlyAtTheCanvasSize) {
  auto sampling = [](QSize pixels) {
    QImage preview(pixels, QImage::Format_ARGB32_Premultiplied);
    preview.fill(0xFF00FF00);
    DesignCanvasPainterInputs in;
    in.activeLayerRasterPreviewOverride = preview;
    for (const CanvasOp& c :
         paintCommands(DesignCanvasPainter(0, 0, {std::make_shared<DesignLayer>()}, 1, in))) {
      if (c.kind == CanvasOp::Kind::drawImageRect) return c.paint.filterQuality;
    }
    return CanvasFilterQuality::high;
  };
  EXPECT_EQ(sampling(QSize(100, 100)), CanvasFilterQuality::none);
  EXPECT_EQ(sampling(QSize(101, 100)), CanvasFilterQuality::medium);
}

class CachedBitmapAveraging : public ::testing::Test {
 protected:
  void SetUp() override { impostaVistaFiltrata(std::make_shared<ProgrammaVistaFiltrata>()); }
  void TearDown() override { impostaVistaFiltrata(nullptr); }

  // The image drawn for a cached 200 x 200 bitmap of a 100 x 100 sheet at a screen scale.
  static QSize drawnAt(std::optional<double> screenScale) {
    auto layer = std::make_shared<DesignLayer>();
    layer->strokes = {pen({1, 1}, {2, 2})};
    QImage bitmap(200, 200, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(0xFF000000);
    DesignCanvasPainterInputs in;
    in.layerRasterCache =
        std::make_shared<std::map<QString, QImage>>(std::map<QString, QImage>{{layer->id, bitmap}});
    in.layerRasterBakeCursor = std::make_shared<std::map<QString, LayerRasterBakeCursor>>(
        std::map<QString, LayerRasterBakeCursor>{{layer->id, {0, 1, 0}}});
    auto scale = std::make_shared<ScalaDelloSchermo>();
    scale->setValue(screenScale);
    in.layerRasterViewScale = scale;
    for (const CanvasOp& c : paintCommands(DesignCanvasPainter(1, 0, {layer}, 1, in))) {
      if (c.kind == CanvasOp::Kind::drawImageRect) return c.image.size();
    }
    return {};
  }
};

TEST_F(CachedBitmapAveraging, ZoomedOutBitmapsAreBoxAveraged) {
  // Screen pixels per bitmap pixel = scale x 100 / 200.
  EXPECT_EQ(drawnAt(1.0), QSize(100, 100));  // 0.5: side 2
  EXPECT_EQ(drawnAt(0.02), QSize(4, 4));     // 0.01: side 64
  EXPECT_EQ(drawnAt(1.4), QSize(200, 200));  // 0.7: drawn plainly
  EXPECT_EQ(drawnAt(std::nullopt), QSize(200, 200));
  impostaVistaFiltrata(nullptr);
  EXPECT_EQ(drawnAt(1.0), QSize(200, 200));  // without the program nothing is averaged
}

// An eraser over a layer baked into a bitmap: the live eraser, and one committed after the
// bitmap was baked, cut the bitmap exactly as they cut the strokes it was baked from.
TEST(DesignCanvasPainterPassOrder, ErasersCutTheBakedBitmapAsTheyCutItsStrokes) {
  struct Case {
    const char* name;
    bool soft;
    bool committed;
    double opacity;
  };
  const Case cases[] = {
      {"live hard eraser", false, false, 1.0},
      {"live soft eraser", true, false, 1.0},
      {"committed eraser at half opacity", false, true, 0.5},
      {"live soft eraser at half opacity", true, false, 0.5},
  };
  for (const Case& c : cases) {
    auto below = layerWith({pen({0, 50}, {100, 50}, 0xFF00A000)});
    below->strokes.front()->width = 30;
    std::vector<DrawStrokePtr> ink;
    for (int i = 0; i < 6; ++i) {
      ink.push_back(pen({10.0 + i * 12, 10}, {30.0 + i * 9, 90}, 0xFF2040C0 + 0x200000u * i));
      ink.back()->width = 9;
    }
    auto layer = layerWith(ink);
    layer->opacity = c.opacity;
    const QImage bitmap = bakeLayerRaster({layer, kSheet, QRectF(QPointF(), kSheet), 1, 40, {0, 6, 0}});
    // Short, so the layer's ink reaches well past the eraser's own bounds.
    auto eraser = pen({35, 45}, {65, 55});
    eraser->isEraser = true;
    eraser->softEraser = c.soft;
    eraser->width = 10;
    const auto paint = [&](bool cached, bool erasing) {
      DesignCanvasPainterInputs in;
      if (erasing && !c.committed) in.activeStroke = eraser;
      layer->strokes.resize(6);
      if (erasing && c.committed) layer->strokes.push_back(eraser);
      if (cached) withBakedBitmap(in, *layer, bitmap, 6);
      QImage out(kSheet.toSize(), QImage::Format_ARGB32_Premultiplied);
      QPainterCanvas canvas(out);
      const DesignCanvasPainter painter(1, 0xFFFFFFFF, {below, layer}, 40, in);
      painter.paint(canvas, kSheet);
      canvas.flush();
      return std::pair(out, countOps(paintCommands(painter), CanvasOp::Kind::drawImageRect));
    };
    const auto differing = [](const QImage& a, const QImage& b) {
      int n = 0;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
      return n;
    };
    const auto [fromVectors, vectorBitmaps] = paint(false, true);
    const auto [fromBitmap, bitmapsDrawn] = paint(true, true);
    EXPECT_EQ(differing(fromBitmap, fromVectors), 0) << c.name;
    EXPECT_EQ(vectorBitmaps, 0) << c.name;
    EXPECT_EQ(bitmapsDrawn, 1) << c.name;
    // The eraser did cut.
    EXPECT_GT(differing(fromBitmap, paint(true, false).first), 60) << c.name;
  }
}

}  // namespace
}  // namespace orv
