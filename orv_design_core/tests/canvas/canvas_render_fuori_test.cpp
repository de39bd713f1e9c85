#include <gtest/gtest.h>

#include "orv_design_core/src/canvas/canvas_render_chrome.h"
#include "orv_design_core/src/canvas/geometry/ancora_fuori.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/tests/canvas/canvas_test_support.h"

namespace orv {
namespace {

DrawStrokePtr strokeThrough(std::vector<QPointF> points, bool eraser = false) {
  auto s = std::make_shared<DrawStroke>();
  for (QPointF p : points) s->points.emplace_back(p);
  s->isEraser = eraser;
  s->smoothness = 0;
  s->penSpeedOpacity = false;
  return s;
}

ImageElementPtr imageAt(QRectF r) {
  auto image = std::make_shared<ImageElement>();
  image->position = r.topLeft();
  image->size = r.size();
  QImage pixels(2, 2, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(0xFFFF0000);
  image->image = pixels;
  return image;
}

std::vector<CanvasOp> outside(const DesignCanvasPainterInputs& in, std::vector<DesignLayerPtr> layers) {
  const DesignCanvasPainter painter(0, 0, std::move(layers), 37.8, in);
  RecordingCanvas canvas;
  CanvasRenderChrome(painter)._paintFuoriDallaGpu(canvas, kSheet);
  EXPECT_EQ(canvas.saveCount(), 1);
  return canvas.commands();
}

TEST(QuotaFuoriDalFoglio, ShareOfTheRectangleOffTheSheet) {
  const QRectF sheet(0, 0, 100, 100);
  EXPECT_EQ(quotaFuoriDalFoglio(QRectF(10, 10, 20, 20), sheet), 0);
  EXPECT_DOUBLE_EQ(quotaFuoriDalFoglio(QRectF(-10, 0, 20, 10), sheet), 0.5);
  EXPECT_EQ(quotaFuoriDalFoglio(QRectF(200, 0, 20, 10), sheet), 1);
  EXPECT_EQ(quotaFuoriDalFoglio(QRectF(50, 50, 0, 10), sheet), 0);  // no area, centre on the sheet
  EXPECT_EQ(quotaFuoriDalFoglio(QRectF(150, 50, 0, 10), sheet), 1);
}

TEST(PaintFuoriDallaGpu, MostlyOffSheetImagesShowWholeWithHysteresis) {
  auto image = imageAt(QRectF(-59, 0, 100, 10));  // 59 % off
  auto layer = std::make_shared<DesignLayer>();
  layer->images = {image};
  const DesignCanvasPainterInputs in;
  auto draws = [&] { return countOps(outside(in, {layer}), CanvasOp::Kind::drawImageRect); };
  EXPECT_EQ(draws(), 0);
  EXPECT_FALSE(image->mostlyOffSheet);
  image->position.setX(-60);
  EXPECT_EQ(draws(), 1);
  image->position.setX(-41);  // still above 40 %: stays whole
  EXPECT_EQ(draws(), 1);
  image->position.setX(-40);
  EXPECT_EQ(draws(), 0);
  EXPECT_FALSE(image->mostlyOffSheet);
}

TEST(PaintFuoriDallaGpu, ImagesAstrideTheWindowShowOnlyOutsideIt) {
  auto inside = imageAt(QRectF(20, 20, 10, 10));
  auto astride = imageAt(QRectF(45, 20, 10, 10));
  auto layer = std::make_shared<DesignLayer>();
  layer->images = {inside, astride};
  DesignCanvasPainterInputs in;
  in.finestraGpu = QRectF(0, 0, 50, 50);
  const auto all = outside(in, {layer});
  EXPECT_EQ(countOps(all, CanvasOp::Kind::drawImageRect), 1);
  EXPECT_EQ(countOps(all, CanvasOp::Kind::clipPath), 1);  // the outside-only clip
}

TEST(PaintFuoriDallaGpu, TextsAndQuotesTheEngineDrawsShowOnlyOutsideTheWindow) {
  auto text = std::make_shared<TextElement>();
  text->text = QStringLiteral("Ab");
  text->position = QPointF(40, 20);
  auto quote = strokeThrough({{10, 80}, {90, 80}});
  quote->isMeasureQuote = true;
  auto layer = std::make_shared<DesignLayer>();
  layer->texts = {text};
  layer->strokes = {quote};
  DesignCanvasPainterInputs in;
  in.scritteSulMotore = true;
  EXPECT_TRUE(outside(in, {layer}).empty()) << "without a window the engine shows every text";
  in.finestraGpu = QRectF(0, 0, 50, 50);
  const auto all = outside(in, {layer});
  EXPECT_GT(countOps(all, CanvasOp::Kind::drawPath), 0);
  EXPECT_EQ(countOps(all, CanvasOp::Kind::clipPath), 1);  // the outside-only clip
  const int withQuote = countOps(all, CanvasOp::Kind::drawPath) + countOps(all, CanvasOp::Kind::drawLine);
  layer->strokes.clear();
  const auto textOnly = outside(in, {layer});
  EXPECT_LT(countOps(textOnly, CanvasOp::Kind::drawPath) + countOps(textOnly, CanvasOp::Kind::drawLine),
            withQuote)
      << "the quote past the window is drawn too";
  in.testiInModifica = std::make_shared<const std::set<QString>>(std::set<QString>{text->id});
  EXPECT_EQ(countOps(outside(in, {layer}), CanvasOp::Kind::drawPath), 0) << "the text editor shows it";
  in.testiInModifica.reset();
  in.scritteSulMotore = false;
  EXPECT_TRUE(outside(in, {layer}).empty()) << "the document pass lays it whole";
}

TEST(PaintFuoriDallaGpu, AstrideMeansCrossingTheWindowGrownByHalfAUnit) {
  DesignCanvasPainterInputs in;
  const DesignCanvasPainter whole(0, 0, {}, 37.8, in);
  EXPECT_FALSE(
      CanvasRenderChrome(whole)._aCavalloDellaFinestra(*imageAt(QRectF(45, 20, 10, 10))));  // no window
  in.finestraGpu = QRectF(0, 0, 50, 50);
  const DesignCanvasPainter windowed(0, 0, {}, 37.8, in);
  const CanvasRenderChrome chrome(windowed);
  EXPECT_FALSE(chrome._aCavalloDellaFinestra(*imageAt(QRectF(0, 0, 50.3, 10))));
  EXPECT_TRUE(chrome._aCavalloDellaFinestra(*imageAt(QRectF(0, 0, 50.6, 10))));
  EXPECT_FALSE(chrome._aCavalloDellaFinestra(*imageAt(QRectF(60, 0, 10, 10))));  // wholly outside
  auto cpu = imageAt(QRectF(45, 20, 10, 10));
  cpu->offGpu = true;
  EXPECT_FALSE(chrome._aCavalloDellaFinestra(*cpu));
}

TEST(PaintFuoriDallaGpu, LayerGroupOnlyForTranslucentInkOrErasers) {
  auto layer = std::make_shared<DesignLayer>();
  auto escaping = strokeThrough({{90, 90}, {120, 120}});
  escaping->escapesSheet = true;
  layer->strokes = {escaping, strokeThrough({{10, 10}, {20, 20}})};
  const DesignCanvasPainterInputs in;
  auto all = outside(in, {layer});
  EXPECT_EQ(countOps(all, CanvasOp::Kind::saveLayer), 0);
  EXPECT_EQ(countOps(all, CanvasOp::Kind::drawLine) + countOps(all, CanvasOp::Kind::drawPath), 1);
  auto eraser = strokeThrough({{95, 95}, {130, 130}}, true);
  eraser->escapesSheet = true;
  layer->strokes.push_back(eraser);
  EXPECT_EQ(countOps(outside(in, {layer}), CanvasOp::Kind::saveLayer), 1);
  layer->strokes.pop_back();
  layer->opacity = 0.5;
  EXPECT_EQ(countOps(outside(in, {layer}), CanvasOp::Kind::saveLayer), 1);
  layer->visible = false;
  EXPECT_TRUE(outside(in, {layer}).empty());
}

// A sheet that keeps its ink to itself clips the canvas to the window: nothing past it would
// show, so nothing is drawn; a wider clip, or one under a turned view, draws as before.
TEST(PaintFuoriDallaGpu, NothingIsDrawnWhereTheCanvasIsClippedInsideTheWindow) {
  auto layer = std::make_shared<DesignLayer>();
  auto escaping = strokeThrough({{90, 90}, {120, 120}});
  escaping->escapesSheet = true;
  layer->strokes = {escaping};
  DesignCanvasPainterInputs in;
  in.activeStroke = strokeThrough({{50, 50}, {150, 50}}, true);  // a live eraser past the edge
  const DesignCanvasPainter painter(0, 0, {layer}, 37.8, in);
  const auto drawn = [&](QTransform view, QRectF clip) {
    RecordingCanvas canvas;
    canvas.concat(view);
    canvas.clipRect(clip);
    CanvasRenderChrome(painter)._paintFuoriDallaGpu(canvas, kSheet);
    const std::vector<CanvasOp> all = canvas.commands();
    return countOps(all, CanvasOp::Kind::drawLine) + countOps(all, CanvasOp::Kind::drawPath) +
           countOps(all, CanvasOp::Kind::saveLayer);
  };
  const QRectF sheet(QPointF(0, 0), kSheet);
  const QTransform zoomed = QTransform::fromScale(1.7, 1.7) * QTransform::fromTranslate(13.3, 7.1);
  EXPECT_EQ(drawn(zoomed, sheet), 0) << "clipped to the sheet, the window";
  EXPECT_EQ(drawn(zoomed, sheet.adjusted(10, 10, -10, -10)), 0);
  EXPECT_GT(drawn(zoomed, sheet.adjusted(-20, -20, 20, 20)), 0) << "room past the sheet: drawn";
  EXPECT_GT(drawn(QTransform().rotate(30), sheet), 0) << "a turned view: drawn as before";
}

// A photo panel's image is left to the CPU, which draws its preview inside the window: a
// repaint clipped to the photo still draws it, and only it.
TEST(PaintFuoriDallaGpu, AnImageLeftToTheCpuIsDrawnUnderAClipInsideTheWindow) {
  auto photo = imageAt(QRectF(20, 20, 30, 30));
  auto other = imageAt(QRectF(60, 20, 10, 10));
  auto layer = std::make_shared<DesignLayer>();
  layer->images = {photo, other};
  const DesignCanvasPainter painter(0, 0, {layer}, 37.8, DesignCanvasPainterInputs{});
  const auto drawn = [&] {
    RecordingCanvas canvas;
    canvas.clipRect(QRectF(20, 20, 30, 30));
    CanvasRenderChrome(painter)._paintFuoriDallaGpu(canvas, kSheet);
    return countOps(canvas.commands(), CanvasOp::Kind::drawImageRect);
  };
  EXPECT_EQ(drawn(), 0) << "the engine draws it";
  photo->liveOnCpu = true;
  EXPECT_EQ(drawn(), 1);
}

TEST(PaintFuoriDallaGpu, LiveStrokeAfterTheWatchReportsItLiveEraserAtOnce) {
  auto layer = std::make_shared<DesignLayer>();
  auto live = strokeThrough({{10, 10}, {150, 10}});
  DesignCanvasPainterInputs in;
  in.activeStroke = live;
  in.trattoVivoFuori = std::make_shared<TrattoVivoFuori>([live] { return live; });
  auto clips = [&] { return countOps(outside(in, {layer}), CanvasOp::Kind::clipPath); };
  EXPECT_EQ(clips(), 0);
  in.trattoVivoFuori->dopoLaMossa(QRectF(QPointF(0, 0), kSheet));
  EXPECT_EQ(clips(), 1);
  in.trattoVivoFuori.reset();
  live->isEraser = true;
  EXPECT_EQ(clips(), 1);
  live->points.modifica().back() = StrokePoint(QPointF(101, 10));  // inside the window grown by 2
  EXPECT_EQ(clips(), 0);
}

TEST(PaintFuoriDallaGpu, LiveMovedLayerDrawsItsStrokesByThePoseOutsideTheWindow) {
  auto layer = std::make_shared<DesignLayer>();
  auto plain = strokeThrough({{10, 10}, {20, 20}});
  auto escaping = strokeThrough({{90, 90}, {120, 120}});
  escaping->escapesSheet = true;
  layer->strokes = {plain, escaping};
  DesignCanvasPainterInputs in;
  in.liveTransformLayerIds = std::make_shared<std::set<QString>>(std::set<QString>{layer->id});
  in.posaDalVivoDa = QRectF(10, 10, 10, 10);
  std::array<double, 16> shift{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 95, 0, 0, 1};  // 95 to the right
  in.posaDalVivo = shift;
  const auto all = outside(in, {layer});
  EXPECT_EQ(countOps(all, CanvasOp::Kind::clipPath), 2);
  EXPECT_EQ(countOps(all, CanvasOp::Kind::concat), 1);  // only the plain stroke is moved
  shift[12] = 5;                                        // stays inside the wide window: no pose
  in.posaDalVivo = shift;
  EXPECT_EQ(countOps(outside(in, {layer}), CanvasOp::Kind::concat), 0);
}

TEST(PaintFuoriDallaGpu, PassiveSheetDrawsOnlyWhatLeavesTheSheet) {
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes = {strokeThrough({{10, 10}, {20, 20}}), strokeThrough({{10, 10}, {101, 20}}),
                    strokeThrough({{10, 10}, {103, 20}})};
  DesignCanvasPainterInputs in;
  in.soloFuoriDalFoglio = true;
  const DesignCanvasPainter painter(0, 0, {layer}, 37.8, in);
  RecordingCanvas canvas;
  painter.paint(canvas, kSheet);  // the pass paints nothing else
  EXPECT_EQ(countOps(canvas.commands(), CanvasOp::Kind::clipPath), 1);
  EXPECT_EQ(countOps(canvas.commands(), CanvasOp::Kind::drawRect), 0);
}

}  // namespace
}  // namespace orv
