#include "orv_design_core/src/canvas/canvas_render_strokes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/canvas/geometry/canvas_vector_stroke_width.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/painter_rules/stamp_rules.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

DrawStroke strokeOf(std::vector<QPointF> positions, double pressure = 1) {
  DrawStroke s;
  for (QPointF p : positions) s.points.emplace_back(p, pressure);
  s.width = 4;
  s.color = 0xFF102030;
  s.seed = 77;
  return s;
}

DesignCanvasPainter strokesPainter(DesignCanvasPainterInputs inputs = {}) {
  return DesignCanvasPainter(0, 0xFFFFFFFF, {}, 37.8, std::move(inputs));
}

QStringList drawn(const DrawStroke& stroke, bool live = false, DesignCanvasPainterInputs inputs = {}) {
  const DesignCanvasPainter painter = strokesPainter(std::move(inputs));
  RecordingCanvas canvas;
  CanvasRenderStrokes(painter)._drawStroke(canvas, stroke, live);
  return canvas.log();
}

TEST(VectorStrokeWidth, PressureCurveTaperAndWidthBounds) {
  EXPECT_DOUBLE_EQ(StudioPressureCurve::apply(0), 0.22);
  EXPECT_DOUBLE_EQ(StudioPressureCurve::apply(1), 1.0);
  EXPECT_DOUBLE_EQ(StudioPressureCurve::apply(5), 1.0);
  EXPECT_DOUBLE_EQ(taperFactor(0.3, 0, 0), 1.0);
  EXPECT_DOUBLE_EQ(taperFactor(0, 0.1, 0), 0.0);
  EXPECT_DOUBLE_EQ(taperFactor(1, 0, 0.14), 0.0);
  for (double width : {0.0, 0.01, 5.0, 1000.0}) {
    for (double taper : {0.0, 0.5, 1.0}) {
      const double w = vectorSegmentStrokeWidth(true, width, 0.5, taper, 1.0, 3.0);
      EXPECT_GE(w, 0.3);
      EXPECT_LE(w, 240.0);
    }
  }
  EXPECT_DOUBLE_EQ(vectorSegmentStrokeWidth(false, 10, 0, 1, 0, 1), 10.0);
}

TEST(VectorStrokeWidth, SmoothPathWithFullSmoothnessPutsControlsOnTheEnds) {
  const QPainterPath path = smoothPath(std::vector<QPointF>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1.0);
  ASSERT_EQ(path.elementCount(), 1 + 3 * 3);
  for (int piece = 0; piece < 3; ++piece) {
    const QPointF start = path.elementAt(piece * 3);
    const QPointF c1 = path.elementAt(piece * 3 + 1), c2 = path.elementAt(piece * 3 + 2);
    const QPointF end = path.elementAt(piece * 3 + 3);
    EXPECT_EQ(c1, start);
    EXPECT_EQ(c2, end);
  }
  EXPECT_EQ(smoothPath(std::vector<QPointF>{{0, 0}, {5, 5}}, 0.5).elementCount(), 2);  // two points: a line
}

TEST(StrokeDispatch, KindsThatDrawNothingHere) {
  DrawStroke empty = strokeOf({});
  EXPECT_TRUE(drawn(empty).isEmpty());
  DrawStroke eraser = strokeOf({{1, 1}, {5, 5}});
  eraser.isEraser = true;
  EXPECT_TRUE(drawn(eraser, true).isEmpty());
  DrawStroke bucket = strokeOf({{0, 0}, {10, 0}, {10, 10}});
  bucket.brushId = QStringLiteral("stamp.secchiello");
  EXPECT_TRUE(drawn(bucket, true).isEmpty());
  DrawStroke smudge = strokeOf({{0, 0}, {10, 0}});
  smudge.brushId = QStringLiteral("stamp.sfumino");
  EXPECT_TRUE(drawn(smudge).isEmpty());
  DrawStroke measure = strokeOf({{0, 0}, {10, 0}});
  measure.isMeasureQuote = true;
  DesignCanvasPainterInputs exclude;
  exclude.excludeMeasureContent = true;
  EXPECT_TRUE(drawn(measure, false, exclude).isEmpty());
}

TEST(StrokeDispatch, ActiveEraserIsRecognisedByIdentity) {
  auto eraser = std::make_shared<DrawStroke>(strokeOf({{1, 1}, {5, 5}}));
  eraser->isEraser = true;
  DesignCanvasPainterInputs inputs;
  inputs.activeStroke = eraser;
  EXPECT_TRUE(drawn(*eraser, false, inputs).isEmpty());
  EXPECT_FALSE(drawn(*eraser->copyWith(), false, inputs).isEmpty());
}

TEST(StrokeDispatch, SinglePointsAndCoincidentPointsAreDots) {
  DrawStroke dot = strokeOf({{3, 4}});
  dot.widthScale = 1.5;
  EXPECT_EQ(drawn(dot), QStringList{QStringLiteral("drawCircle (3,4) r=3 #FF102030")});
  dot.pressureWidth = true;
  EXPECT_EQ(drawn(dot), QStringList{QStringLiteral("drawCircle (3,4) r=4.8 #FF102030")});  // 0.8 x 4 x 1.5
  DrawStroke same = strokeOf({{3, 4}, {3, 4}, {3, 4}});
  EXPECT_EQ(drawn(same), QStringList{QStringLiteral("drawCircle (3,4) r=2 #FF102030")});
  DrawStroke measureDot = strokeOf({{3, 4}});
  measureDot.isMeasureQuote = true;
  EXPECT_TRUE(drawn(measureDot).first().startsWith(QStringLiteral("drawCircle")));
}

TEST(StrokeDispatch, CommittedVectorStrokesDrawSegmentByLiveOnePath) {
  DrawStroke pen = strokeOf({{0, 0}, {30, 0}, {30, 5}});
  pen.smoothness = 0;
  pen.penSpeedOpacity = false;
  const QStringList committed = drawn(pen);
  ASSERT_EQ(committed.size(), 2);
  EXPECT_TRUE(committed[0].startsWith(QStringLiteral("drawLine (0,0) (30,0)")));
  const QStringList live = drawn(pen, true);
  ASSERT_EQ(live.size(), 1);
  EXPECT_TRUE(live[0].startsWith(QStringLiteral("drawPath")));
}

TEST(StrokeDispatch, SpeedOpacityAndGrainKeepAlphaInRange) {
  DrawStroke pen = strokeOf({{0, 0}, {40, 0}});
  pen.smoothness = 0;
  const DesignCanvasPainter painter = strokesPainter();
  RecordingCanvas canvas;
  CanvasRenderStrokes(painter)._drawStroke(canvas, pen);
  ASSERT_EQ(canvas.commands().size(), 1u);
  const double alpha = canvas.commands()[0].paint.alpha();
  // 0.55 of the ink's alpha, times a grain of 0.94..1.
  EXPECT_GE(alpha, 0.55 * 0.94 - 0.005);
  EXPECT_LE(alpha, 0.55 + 0.005);
  EXPECT_EQ(penGrainHash(QPointF(-5, 9)), penGrainHash(QPointF(-5.5, 10)));
}

// A translucent pen, or one a fast hand lightened, is one coverage: its many overlapping
// segments keep the ink's alpha (times its grain) instead of darkening where they overlap,
// in the ink's own colour; an opaque pen stays as full.
TEST(StrokeDispatch, ATranslucentPenKeepsItsAlphaWhereItsSegmentsOverlap) {
  const struct {
    const char* name;
    quint32 colour;
    double step;
    bool speed;
    int lo, hi;  // the alpha in the middle of the line
  } cases[] = {
      {"translucent, dense points", 0x80C02040, 1, false, 118, 130},
      {"translucent, smoothed", 0x80C02040, 1, true, 118, 130},
      {"opaque, fast hand", 0xFFC02040, 30, true, 131, 142},
      {"opaque", 0xFFC02040, 1, false, 250, 255},
  };
  const DesignCanvasPainter painter = strokesPainter();
  for (const auto& c : cases) {
    std::vector<QPointF> points;
    for (double x = 10; x <= 190; x += c.step) points.emplace_back(x, 20);
    DrawStroke pen = strokeOf(points);
    pen.color = c.colour;
    pen.width = 6;
    pen.penSpeedOpacity = c.speed;
    pen.smoothness = std::string_view(c.name).find("smoothed") != std::string_view::npos ? 0.5 : 0;
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    {
      QPainterCanvas canvas(image);
      CanvasRenderStrokes(painter)._drawStroke(canvas, pen);
    }
    for (int x : {40, 100, 145}) {
      const QRgb p = image.pixel(x, 20);
      EXPECT_GE(qAlpha(p), c.lo) << c.name << " at " << x;
      EXPECT_LE(qAlpha(p), c.hi) << c.name << " at " << x;
      EXPECT_NEAR(qRed(qUnpremultiply(p)), 0xC0, 3) << c.name;
      EXPECT_NEAR(qBlue(qUnpremultiply(p)), 0x40, 3) << c.name;
    }
  }
}

TEST(StrokeDispatch, BucketFillsAreEvenOddPathsAtScaledAlpha) {
  DrawStroke bucket;
  bucket.brushId = QStringLiteral("stamp.secchiello");
  bucket.color = 0x80FF0000;
  bucket.opacityScale = 0.4;
  bucket.points = puntiDelSecchiello(
      {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {{5, 5}, {15, 5}, {15, 15}, {5, 15}}}, std::nullopt);
  const DesignCanvasPainter painter = strokesPainter();
  RecordingCanvas recording;
  CanvasRenderStrokes(painter)._drawStroke(recording, bucket);
  ASSERT_EQ(recording.commands().size(), 1u);
  EXPECT_EQ(recording.commands()[0].path.fillRule(), Qt::OddEvenFill);
  EXPECT_NEAR(recording.commands()[0].paint.alpha(), 0.2, 0.003);
  QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(0);
  {
    QPainterCanvas canvas(image);
    bucket.opacityScale = 4;  // raises the alpha, never beyond 1
    CanvasRenderStrokes(painter)._drawStroke(canvas, bucket);
  }
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 255);
  EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);  // the hole
}

TEST(EraserStroke, HardSoftAndPartialErasers) {
  DrawStroke eraser = strokeOf({{10, 10}});
  eraser.isEraser = true;
  eraser.width = 4;
  const auto paintOf = [](const DrawStroke& s) {
    return CanvasRenderStrokes::_eraserPaint(s, CanvasPaintStyle::fill, 4);
  };
  EXPECT_EQ(paintOf(eraser).blendMode, CanvasBlendMode::clear);
  eraser.opacityScale = 0.5;
  EXPECT_EQ(paintOf(eraser).blendMode, CanvasBlendMode::dstOut);
  EXPECT_NEAR(paintOf(eraser).alpha(), 0.5, 0.003);
  eraser.opacityScale = 0;
  EXPECT_NEAR(paintOf(eraser).alpha(), 0.02, 0.003);
  EXPECT_DOUBLE_EQ(CanvasRenderStrokes::_softEraserSigma(1), 0.6);
  EXPECT_DOUBLE_EQ(CanvasRenderStrokes::_softEraserSigma(200), 40);

  // A one-point eraser with pressure width and no pressure takes a disc of 0.55 R.
  DrawStroke light = strokeOf({{10, 10}}, 0);
  light.isEraser = true;
  light.pressureWidth = true;
  EXPECT_EQ(drawn(light), QStringList{QStringLiteral("drawCircle (10,10) r=2.2 #FF000000 clear")});

  QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(0xFF000000);
  {
    QPainterCanvas canvas(image);
    DrawStroke hard = strokeOf({{10, 10}});
    hard.isEraser = true;
    const DesignCanvasPainter painter = strokesPainter();
    CanvasRenderStrokes(painter)._drawStroke(canvas, hard);
    DrawStroke half = strokeOf({{2, 2}});
    half.isEraser = true;
    half.opacityScale = 0.5;
    CanvasRenderStrokes(painter)._drawStroke(canvas, half);
  }
  EXPECT_EQ(image.pixel(10, 10), 0u);
  EXPECT_NEAR(qAlpha(image.pixel(2, 2)), 128, 1);
}

// With pressure size the eraser is drawn a segment at a time, each as wide as its two
// points' pressure makes it; a slow hand's segments are shorter than the eraser is wide,
// so each pixel lies under many of their round ends. A partial or soft eraser still takes
// its strength once there, as the same stroke without pressure size does.
TEST(EraserStroke, WithPressureSizeAPartialOrSoftEraserTakesItsStrengthOnceWhereItsSegmentsOverlap) {
  struct Caso {
    const char* nome;
    double forza;
    bool morbida;
    double smoothness;
  } casi[] = {
      {"half strength", 0.5, false, 0},           {"half strength, smoothed", 0.5, false, 0.6},
      {"a fifth of the strength", 0.2, false, 0}, {"soft", 1, true, 0},
      {"soft at half strength", 0.5, true, 0.6},
  };
  const DesignCanvasPainter painter = strokesPainter();
  for (const Caso& c : casi) {
    std::vector<QPointF> points;
    for (double x = 10; x <= 90; x += 1) points.emplace_back(x, 20);
    QImage images[2];
    for (const bool pressione : {false, true}) {
      DrawStroke eraser = strokeOf(points);
      eraser.isEraser = true;
      eraser.width = 6;
      eraser.opacityScale = c.forza;
      eraser.softEraser = c.morbida;
      eraser.smoothness = c.smoothness;
      eraser.pressureWidth = pressione;
      QImage& image = images[pressione];
      image = QImage(100, 40, QImage::Format_ARGB32_Premultiplied);
      image.fill(0xFF000000);
      QPainterCanvas canvas(image);
      CanvasRenderStrokes(painter)._drawStroke(canvas, eraser);
    }
    // Full pressure: the same width with pressure size as without.
    const int kept = qAlpha(images[0].pixel(50, 20));
    EXPECT_NEAR(kept, 255 * (1 - c.forza), 3) << c.nome;
    for (const int y : {14, 17, 20, 23, 26})
      EXPECT_NEAR(qAlpha(images[1].pixel(50, y)), qAlpha(images[0].pixel(50, y)), 2) << c.nome << " at " << y;
  }
}

TEST(EraserStroke, StampErasersStepAlongSegments) {
  auto brush = std::make_shared<StampBrush>();
  brush->id = QStringLiteral("test.eraser.tip");
  QImage tip(8, 8, QImage::Format_ARGB32_Premultiplied);
  tip.fill(0xFFFFFFFF);
  brush->tipImage = tip;
  brush->spacing = 0.75;  // D = 4, step 3
  BrushRegistry::instance().registerBrush(brush);
  DrawStroke eraser = strokeOf({{0, 0}, {10, 0}});
  eraser.isEraser = true;
  eraser.width = 2;
  eraser.brushId = brush->id;
  const QStringList log = drawn(eraser);
  ASSERT_EQ(log.size(), 5);  // k = ceil(10 / 3) = 4: at 0, 2.5, 5, 7.5 and 10
  EXPECT_TRUE(log[1].contains(QStringLiteral("-> (0.5,-2 4x4)")));
  eraser.brushId = QStringLiteral("vector.classic");
  EXPECT_TRUE(drawn(eraser).first().startsWith(QStringLiteral("drawPath")));
}

TEST(MeasureStroke, TwoPointsMakeOneStraightLine) {
  DrawStroke measure = strokeOf({{0, 0}, {50, 0}});
  measure.smoothness = 0.9;
  EXPECT_EQ(measureQuotePolyline(measure), (std::vector<QPointF>{{0, 0}, {50, 0}}));
  DrawStroke curve = strokeOf({{0, 0}, {10, 0}, {10, 10}});
  const std::vector<QPointF> line = measureQuotePolyline(curve);
  EXPECT_GT(line.size(), 8u);
  EXPECT_EQ(line.back(), QPointF(10, 10));
}

TEST(MachineStroke, HalosUnderDotsAndRims) {
  const DesignCanvasPainter painter = strokesPainter();
  const auto logOf = [&](std::vector<MachineDot> dots) {
    RecordingCanvas canvas;
    CanvasRenderStrokes(painter)._drawMachineStroke(canvas, MachineStroke(std::move(dots), 0xFF000000));
    return canvas.log();
  };
  EXPECT_TRUE(logOf({}).isEmpty());
  MachineDot dot{{5, 5}, 1, 0.9, false, 1, 0, 0};
  EXPECT_EQ(logOf({dot}).size(), 2);  // halo and core, no rim at g = 1
  dot.r = 1.3;
  EXPECT_EQ(logOf({dot}).size(), 3);
  MachineDot blowout = dot;
  blowout.b = true;
  const QStringList withHalo = logOf({dot, blowout});
  ASSERT_EQ(withHalo.size(), 2 + 6);
  EXPECT_TRUE(withHalo[0].startsWith(QStringLiteral("drawCircle (5,5) r=7.15")));
  EXPECT_TRUE(withHalo[1].startsWith(QStringLiteral("drawCircle (5,5) r=11.7")));
  MachineDot turned = dot;
  turned.ts = 3;
  turned.da = 0.5;
  const QStringList rotated = logOf({turned});
  EXPECT_EQ(rotated.first(), QStringLiteral("save"));
  EXPECT_EQ(rotated.last(), QStringLiteral("restore"));
}

TEST(MachineStroke, SpeedScalesTheCoreAlpha) {
  const DesignCanvasPainter painter = strokesPainter();
  for (auto [speed, alpha] : {std::pair{100.0, 1.0}, std::pair{400.0, 0.738}}) {
    RecordingCanvas canvas;
    CanvasRenderStrokes(painter)._drawMachineStroke(
        canvas, MachineStroke({MachineDot{{5, 5}, 1, 0.9, false, 1, speed, 0}}, 0xFF000000));
    EXPECT_NEAR(canvas.commands()[1].paint.alpha(), alpha, 0.003) << speed;
  }
  EXPECT_DOUBLE_EQ(machineHaloSigma(20), 12);
  EXPECT_DOUBLE_EQ(machineHaloSigma(1.04), machineHaloSigma(0.96));
}

TEST(FuoriDallaGpu, DepthIsRestoredWhenTheDrawingThrows) {
  EXPECT_EQ(DesignCanvasPainter::fuoriDallaGpuDepth(), 0);
  int inside = -1;
  DesignCanvasPainter::fuoriDallaGpu([&] { inside = DesignCanvasPainter::fuoriDallaGpuDepth(); });
  EXPECT_EQ(inside, 1);
  EXPECT_THROW(DesignCanvasPainter::fuoriDallaGpu([] { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_EQ(DesignCanvasPainter::fuoriDallaGpuDepth(), 0);
}

}  // namespace
}  // namespace orv
