#include "orv_design_core/src/canvas/canvas_render_stamps.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/brush_registry.h"
#include "orv_design_core/src/canvas/canvas_picture.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/qpainter_canvas.h"

namespace orv {
namespace {

StampBrush brushWith(QString id, double spacing) {
  StampBrush b;
  b.id = std::move(id);
  QImage tip(16, 16, QImage::Format_ARGB32_Premultiplied);
  tip.fill(0xFFFFFFFF);
  b.tipImage = tip;
  b.spacing = spacing;
  return b;
}

DrawStroke strokeOf(std::vector<QPointF> positions) {
  DrawStroke s;
  for (QPointF p : positions) s.points.emplace_back(p, 1.0);
  s.width = 10;
  s.seed = 12345;
  return s;
}

TEST(StampSites, EvenStepsAlongAStraightStroke) {
  const StampBrush brush = brushWith(QStringLiteral("stamp.round"), 0.25);  // step 2.5
  const auto sites = stampSites(strokeOf({{0, 0}, {6, 0}, {11, 0}}), brush);
  std::vector<double> xs;
  for (const StampSite& s : sites) xs.push_back(s.position.x());
  EXPECT_EQ(xs, (std::vector<double>{0, 2.5, 5, 7.5, 10}));
}

TEST(StampSites, StepBounds) {
  EXPECT_DOUBLE_EQ(stampStep(0.001, 10), 0.35);
  EXPECT_DOUBLE_EQ(stampStep(9, 10), 30);
  EXPECT_DOUBLE_EQ(stampStep(1, 0.05), 0.35);  // a tiny brush never stalls below the minimum step
  EXPECT_DOUBLE_EQ(stampStep(std::nan(""), 10), 0.35);
}

TEST(StampSites, CoincidentPointsAndClosedLoops) {
  const StampBrush round = brushWith(QStringLiteral("stamp.round"), 0.1);
  const StampBrush needle = brushWith(QStringLiteral("machine.liner"), 0.1);
  const DrawStroke still = strokeOf({{4, 4}, {4, 4}, {4, 4}});
  EXPECT_TRUE(stampSites(still, round).empty());
  ASSERT_EQ(stampSites(still, needle).size(), 1u);
  const DrawStroke one = strokeOf({{4, 4}});
  EXPECT_EQ(stampSites(one, needle)[0].taper, 1.0);
  const DrawStroke loop = strokeOf({{0, 0}, {10, 0}, {10, 10}, {0.5, 0.5}});
  EXPECT_EQ(stampSites(loop, needle).size(), 3u);
}

TEST(StampStroke, SameSeedSamePixelsOtherSeedOtherScatter) {
  StampBrush brush = brushWith(QStringLiteral("stamp.scatter"), 0.3);
  brush.scatter = 0.8;
  brush.sizeJitter = 0.4;
  brush.angleJitter = 1.0;
  const DesignCanvasPainter painter(0, 0xFFFFFFFF, {}, 37.8);
  auto render = [&](std::int64_t seed) {
    QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    DrawStroke s = strokeOf({{10, 20}, {70, 20}});
    s.seed = seed;
    QPainterCanvas canvas(image);
    CanvasRenderStamps(painter)._drawStampStroke(canvas, s, brush);
    canvas.flush();
    return image;
  };
  EXPECT_EQ(render(12345), render(12345));
  EXPECT_NE(render(12345), render(999));
}

TEST(StampStroke, MinimumDiameterAndDispatchThroughTheRegistry) {
  StampBrush brush = brushWith(QStringLiteral("test.stamp.min"), 0.5);
  brush.pressureToSize = 1;
  BrushRegistry::instance().registerBrush(std::make_shared<StampBrush>(brush));
  DrawStroke s = strokeOf({{20, 20}});
  s.points = {StrokePoint({20, 20}, 0.0)};
  s.brushId = brush.id;
  const DesignCanvasPainter painter(0, 0xFFFFFFFF, {}, 37.8);
  RecordingCanvas canvas;
  CanvasRenderStrokes(painter)._drawStroke(canvas, s);
  const QStringList log = canvas.log();
  ASSERT_EQ(log.size(), 4);  // save, translate, stamp, restore
  // pressure 0.22 after the curve: 0.22 x 10 x 0.5 (mid-stroke taper 1) = 1.1 < 0.32 x 10.
  EXPECT_TRUE(log[2].contains(QStringLiteral("-> (-1.6,-1.6 3.2x3.2)"))) << log[2].toStdString();
}

TEST(StampRandom, DeterministicUniformDraws) {
  StampRandom a(42), b(42 + (std::int64_t(1) << 31));  // only the low 31 bits count
  for (int i = 0; i < 100; ++i) {
    const double x = a.next();
    EXPECT_EQ(x, b.next());
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The tint of every stamp drawn, in order.
std::vector<quint32> stampTints(const DesignCanvasPainter& painter, const DrawStroke& stroke,
                                const StampBrush& brush) {
  RecordingCanvas canvas;
  CanvasRenderStamps(painter)._drawStampStroke(canvas, stroke, brush);
  std::vector<quint32> tints;
  for (const CanvasOp& c : canvas.commands()) {
    if (c.kind == CanvasOp::Kind::drawImageRect && c.paint.colorFilter)
      tints.push_back(c.paint.colorFilter->color);
  }
  return tints;
}

DrawStroke wetDot(quint32 colour, double wet, QPointF at = {20, 20}) {
  DrawStroke s = strokeOf({at});
  s.color = colour;
  s.wetMix = wet;
  return s;
}

std::shared_ptr<const CanvasWetMixSampler> snapshotOf(quint32 argb) {
  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(argb);
  return CanvasWetMixSampler::fromImage(image);
}

const StampBrush kRound = brushWith(QStringLiteral("stamp.round"), 0.25);

TEST(StampWetPickUp, WithoutSourcesTheInkMixesTowardsTheFallback) {
  DesignCanvasPainterInputs inputs;
  inputs.wetMixFallbackColor = 0xFFFF0000;
  inputs.wetStrokeFlow = std::make_shared<WetStrokeFlowBuffer>();  // empty: answers none
  const DrawStroke blue = wetDot(0xFF0000FF, 1);
  EXPECT_EQ(stampTints(DesignCanvasPainter(0, 0xFFFFFFFF, {}, 1, inputs), blue, kRound),
            std::vector<quint32>{lerpArgb(0xFF0000FF, 0xFFFF0000, 0.92)});
  // No fallback input: the painter's background colour.
  EXPECT_EQ(stampTints(DesignCanvasPainter(0, 0xFF00FF00, {}, 1), blue, kRound),
            std::vector<quint32>{lerpArgb(0xFF0000FF, 0xFF00FF00, 0.92)});
  // A dry stroke keeps its ink.
  EXPECT_EQ(stampTints(DesignCanvasPainter(0, 0xFF00FF00, {}, 1, inputs), wetDot(0xFF0000FF, 0), kRound),
            std::vector<quint32>{0xFF0000FF});
}

TEST(StampWetPickUp, TheSnapshotWinsOverTheFlowBuffer) {
  DesignCanvasPainterInputs inputs;
  inputs.wetMixSampler = snapshotOf(0xFF00FF00);
  inputs.wetStrokeFlow = std::make_shared<WetStrokeFlowBuffer>();
  inputs.wetStrokeFlow->record({20, 20}, QColor(0xFF, 0, 0));
  inputs.wetMixFallbackColor = 0xFFFFFFFF;
  const DesignCanvasPainter painter(0, 0, {}, 1, inputs);
  EXPECT_EQ(stampTints(painter, wetDot(0xFF0000FF, 0.5), kRound),
            std::vector<quint32>{lerpArgb(0xFF0000FF, 0xFF00FF00, 0.46)});
  // A transparent snapshot pulls towards transparent black, its premultiplied bytes.
  inputs.wetMixSampler = snapshotOf(0x00000000);
  EXPECT_EQ(stampTints(DesignCanvasPainter(0, 0, {}, 1, inputs), wetDot(0xFF0000FF, 1), kRound),
            std::vector<quint32>{lerpArgb(0xFF0000FF, 0x00000000, 0.92)});
}

TEST(StampWetPickUp, WetStampsLeaveTheirPaintForTheNextStrokes) {
  DesignCanvasPainterInputs inputs;
  inputs.wetMixFallbackColor = 0xFFFF0000;
  inputs.wetStrokeFlow = std::make_shared<WetStrokeFlowBuffer>();
  const DesignCanvasPainter painter(0, 0, {}, 1, inputs);
  const quint32 first = lerpArgb(0xFF0000FF, 0xFFFF0000, 0.92);
  EXPECT_EQ(stampTints(painter, wetDot(0xFF0000FF, 1), kRound), std::vector<quint32>{first});
  ASSERT_EQ(inputs.wetStrokeFlow->entries().size(), 1u);
  EXPECT_EQ(inputs.wetStrokeFlow->entries()[0].position, QPointF(20, 20));
  EXPECT_EQ(inputs.wetStrokeFlow->entries()[0].color.rgba(), first);
  // The next wet stroke at the same place picks the fresh paint up, not the fallback.
  EXPECT_EQ(stampTints(painter, wetDot(0xFF00FF00, 0.5), kRound),
            std::vector<quint32>{lerpArgb(0xFF00FF00, first, 0.46)});
  EXPECT_EQ(inputs.wetStrokeFlow->entries().size(), 2u);
  // Dry strokes never record.
  stampTints(painter, wetDot(0xFF00FF00, 0), kRound);
  EXPECT_EQ(inputs.wetStrokeFlow->entries().size(), 2u);
  // A long wet stroke records one entry per stamp, keeping the newest 128.
  DrawStroke line = strokeOf({{0, 20}, {400, 20}});
  line.wetMix = 1;
  EXPECT_EQ(stampTints(painter, line, kRound).size(), 161u);  // step 2.5 along 400
  EXPECT_EQ(inputs.wetStrokeFlow->entries().size(), 128u);
  EXPECT_EQ(inputs.wetStrokeFlow->entries().back().position, QPointF(400, 20));
}

TEST(StampWetPickUp, FaintStampsAreSkippedOrDrawnWithoutATrace) {
  DesignCanvasPainterInputs inputs;
  inputs.wetStrokeFlow = std::make_shared<WetStrokeFlowBuffer>();
  const DesignCanvasPainter painter(0, 0xFFFFFFFF, {}, 1, inputs);
  struct Case {
    double flow;
    size_t drawn;
    size_t recorded;
  };
  for (const Case& c : {Case{0.005, 0, 0}, Case{0.015, 1, 0}, Case{0.02, 1, 1}}) {
    inputs.wetStrokeFlow->clear();
    StampBrush faint = kRound;
    faint.flow = c.flow;
    EXPECT_EQ(stampTints(painter, wetDot(0xFF0000FF, 1), faint).size(), c.drawn) << c.flow;
    EXPECT_EQ(inputs.wetStrokeFlow->entries().size(), c.recorded) << c.flow;
  }
}

TEST(StampWetPickUp, WetSourcesRepaintByIdentity) {
  DesignCanvasPainterInputs inputs;
  inputs.wetMixSampler = snapshotOf(0xFF00FF00);
  inputs.wetStrokeFlow = std::make_shared<WetStrokeFlowBuffer>();
  const DesignCanvasPainter base(0, 0, {}, 1, inputs);
  EXPECT_FALSE(DesignCanvasPainter(0, 0, {}, 1, inputs).shouldRepaint(base));
  DesignCanvasPainterInputs other = inputs;
  other.wetMixSampler = snapshotOf(0xFF00FF00);
  EXPECT_TRUE(DesignCanvasPainter(0, 0, {}, 1, other).shouldRepaint(base));
  other = inputs;
  other.wetStrokeFlow = std::make_shared<WetStrokeFlowBuffer>();
  EXPECT_TRUE(DesignCanvasPainter(0, 0, {}, 1, other).shouldRepaint(base));
}

}  // namespace
}  // namespace orv
