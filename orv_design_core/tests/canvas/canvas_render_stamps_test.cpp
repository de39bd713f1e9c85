#include "orv_design_core/src/canvas/canvas_render_stamps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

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

DrawStroke stampedStrokeOf(std::vector<QPointF> positions) {
  DrawStroke s;
  for (QPointF p : positions) s.points.emplace_back(p, 1.0);
  s.width = 10;
  s.seed = 12345;
  return s;
}

TEST(StampSites, EvenStepsAlongAStraightStroke) {
  const StampBrush brush = brushWith(QStringLiteral("stamp.round"), 0.25);  // step 2.5
  const auto sites = stampSites(stampedStrokeOf({{0, 0}, {6, 0}, {11, 0}}), brush);
  std::vector<double> xs;
  for (const StampSite& s : sites) xs.push_back(s.position.x());
  EXPECT_EQ(xs, (std::vector<double>{0, 2.5, 5, 7.5, 10}));
}

bool sameSites(const std::vector<StampSite>& a, const std::vector<StampSite>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const StampSite& x, const StampSite& y) {
    return x.position == y.position && x.direction == y.direction && x.pressure == y.pressure &&
           x.tilt == y.tilt && x.azimuth == y.azimuth && x.taper == y.taper;
  });
}

// A stroke under the pen grows a few points at a time and is laid out again at each frame
// (the walk goes on from where the last one stopped): every time it has the sites of the
// whole stroke laid out afresh, whatever was laid out between (a shorter stroke, another
// brush, another width, a finished stroke with its tapers).
TEST(StampSites, AStrokeUnderThePenGrowsTheSitesOfTheWholeStroke) {
  StampBrush inker = brushWith(QStringLiteral("stamp.inker"), 0.06);
  inker.taperIn = 0.08;
  inker.taperOut = 0.12;
  const StampBrush other = brushWith(QStringLiteral("stamp.round"), 0.2);
  DrawStroke whole = stampedStrokeOf({});
  for (int i = 0; i < 40; ++i) {
    whole.points.emplace_back(QPointF(10 + i * 3.7, 20 + 9 * std::sin(i * 0.4)), 0.3 + 0.02 * i,
                              0.1 * (i % 3));
    // Now and then a point where the one before lies.
    if (i % 7 == 3) whole.points.emplace_back(whole.points.vec().back());
  }
  const std::vector<StrokePoint>& all = whole.points.vec();
  const auto firstPoints = [&](std::size_t n) {
    DrawStroke s = whole;
    s.points = std::vector<StrokePoint>(all.begin(), all.begin() + std::ptrdiff_t(n));
    return s;
  };
  // Each laid out afresh: a stroke elsewhere laid out just before leaves no walk to go on.
  std::vector<std::vector<StampSite>> afresh;
  for (std::size_t n = 1; n <= all.size(); n += 2) {
    stampSites(stampedStrokeOf({{-50, -50}, {-40, -40}}), inker, StampTapers::noneUnderThePen);
    afresh.push_back(stampSites(firstPoints(n), inker, StampTapers::noneUnderThePen));
  }
  for (std::size_t n = 1, k = 0; n <= all.size(); n += 2, ++k) {
    const DrawStroke grown = firstPoints(n);
    const std::vector<StampSite> laid = stampSites(grown, inker, StampTapers::noneUnderThePen);
    EXPECT_TRUE(sameSites(laid, afresh[k])) << n << " points: " << laid.size() << " and " << afresh[k].size();
    for (const StampSite& site : laid) ASSERT_EQ(site.taper, 1.0);
    if (n == 9) stampSites(firstPoints(5), inker, StampTapers::noneUnderThePen);
    if (n == 15) stampSites(grown, other, StampTapers::noneUnderThePen);
    if (n == 21) stampSites(grown, inker, StampTapers::alongTheStroke);
    if (n == 27) {
      DrawStroke wider = firstPoints(25);
      wider.width = 14;
      stampSites(wider, inker, StampTapers::noneUnderThePen);
    }
  }
  const std::vector<StampSite> tapered = stampSites(whole, inker);
  ASSERT_FALSE(tapered.empty());
  EXPECT_LT(tapered.front().taper, 0.01);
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
  const DrawStroke still = stampedStrokeOf({{4, 4}, {4, 4}, {4, 4}});
  EXPECT_TRUE(stampSites(still, round).empty());
  ASSERT_EQ(stampSites(still, needle).size(), 1u);
  const DrawStroke one = stampedStrokeOf({{4, 4}});
  EXPECT_EQ(stampSites(one, needle)[0].taper, 1.0);
  const DrawStroke loop = stampedStrokeOf({{0, 0}, {10, 0}, {10, 10}, {0.5, 0.5}});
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
    DrawStroke s = stampedStrokeOf({{10, 20}, {70, 20}});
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
  DrawStroke s = stampedStrokeOf({{20, 20}});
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
  DrawStroke s = stampedStrokeOf({at});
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
  DrawStroke line = stampedStrokeOf({{0, 20}, {400, 20}});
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

namespace orv {
namespace {

// One drawn tip as the recording canvas saw it: the square's centre and side on the device,
// the blur of its coverage, and the tint the stamp filter lays over it.
struct DrawnTip {
  QPointF centre;
  double side = 0;
  double blur = 0;
  quint32 tint = 0;
};

std::vector<DrawnTip> drawnTips(const RecordingCanvas& canvas) {
  std::vector<DrawnTip> tips;
  std::vector<QTransform> stack{QTransform()};
  for (const CanvasOp& op : canvas.commands()) {
    switch (op.kind) {
      case CanvasOp::Kind::save:
      case CanvasOp::Kind::saveLayer:
        stack.push_back(stack.back());
        break;
      case CanvasOp::Kind::restore:
        stack.pop_back();
        break;
      case CanvasOp::Kind::concat:
        stack.back() = op.matrix * stack.back();
        break;
      case CanvasOp::Kind::drawImageRect: {
        const QRectF device = stack.back().mapRect(*op.rect);
        tips.push_back({device.center(), device.width(), op.paint.maskBlurSigma,
                        op.paint.colorFilter ? op.paint.colorFilter->color : 0u});
        break;
      }
      default:
        break;
    }
  }
  return tips;
}

// A machine brush stamped once: no jitter, no scatter, pressure not on size, so the tip is
// the stroke size (10) and every figure below comes from pressure, tilt and azimuth alone.
std::vector<DrawnTip> machineStamp(double pressure, double tilt, double azimuth,
                                   double pressureToOpacity = 0) {
  StampBrush brush = brushWith(QStringLiteral("machine.liner"), 0.1);
  brush.flow = 0.8;
  brush.pressureToSize = 0;
  brush.pressureToOpacity = pressureToOpacity;
  const DesignCanvasPainter painter(0, 0xFFFFFFFF, {}, 37.8);
  StampSite site;
  site.position = QPointF(40, 30);
  site.pressure = pressure;
  site.tilt = tilt;
  site.azimuth = azimuth;
  site.taper = 1;
  RecordingCanvas canvas;
  CanvasPaint paint;
  StampRandom random(1);
  CanvasRenderStamps(painter)._paintStampAt(0xFF000000, brush, canvas, site, *brush.tipImage, paint, random,
                                            0xFFFFFFFF, 0, 10);
  return drawnTips(canvas);
}

int alphaOf(quint32 argb) {
  return int(argb >> 24);
}

// Hand-worked figures of the machine branch: pressure opacity 0.07 + 0.93 p^1.42, the bleed
// under the stamp above pressure 0.52 (offset to the side the needle leans to, a second pass
// straight under it when upright above 0.62), its colour and opacity β.
TEST(StampMachineBrush, PressureOpacityAndTheInkBleedUnderTheStamp) {
  struct Bleed {
    double dy, side, blur;
    int alpha;
  };
  struct Case {
    double pressure, tilt, azimuth;
    int stampAlpha;
    std::vector<Bleed> bleeds;
    double bleedMix;
  };
  const std::vector<Case> cases = {
      {0.3, 0, 0, 49, {}, 0},
      {0.52, 0, 0, 89, {}, 0},
      {0.6, 0, 1.0, 106, {{1.2333333, 10.3666667, 3.1666667, 7}}, 0.3433333},
      {0.6, 0, -1.0, 106, {{-1.2333333, 10.3666667, 3.1666667, 7}}, 0.3433333},
      {0.8, 0.5, 0, 152, {{0, 11.2833333, 5.5833333, 16}, {0, 10.5833333, 3.6416667, 7}}, 0.5016667},
      {1.0, 1.0, 0, 204, {{0, 12.2, 8.0, 31}, {0, 11.0, 5.1, 14}}, 0.65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pressure " << c.pressure << " azimuth " << c.azimuth);
    const std::vector<DrawnTip> tips = machineStamp(c.pressure, c.tilt, c.azimuth);
    ASSERT_EQ(tips.size(), c.bleeds.size() + 1);
    for (std::size_t i = 0; i < c.bleeds.size(); ++i) {
      const Bleed& want = c.bleeds[i];
      EXPECT_NEAR(tips[i].centre.x(), 40, 1e-6);
      EXPECT_NEAR(tips[i].centre.y(), 30 + want.dy, 1e-6);
      EXPECT_NEAR(tips[i].side, want.side, 1e-6);
      EXPECT_NEAR(tips[i].blur, want.blur, 1e-6);
      EXPECT_EQ(alphaOf(tips[i].tint), want.alpha);
      EXPECT_EQ(tips[i].tint & 0xFFFFFFu, lerpArgb(0xFF000000, 0xFF7A8BAD, c.bleedMix) & 0xFFFFFFu);
    }
    const DrawnTip& stamp = tips.back();
    EXPECT_EQ(stamp.centre, QPointF(40, 30));
    EXPECT_NEAR(stamp.side, 10, 1e-9);
    EXPECT_EQ(stamp.blur, 0);
    EXPECT_EQ(alphaOf(stamp.tint), c.stampAlpha);
  }
  // Pressure on opacity scales the machine curve, it does not replace it: 0.19 x 0.65.
  EXPECT_EQ(alphaOf(machineStamp(0.3, 0, 0, 0.5).back().tint), 32);
}

// The scatter of a machine brush shrinks with pressure (0.07 + 0.93 p²); other brushes
// scatter by the full amount; x is drawn before y from the stroke's generator.
TEST(StampMachineBrush, ScatterShrinksWithPressure) {
  const DesignCanvasPainter painter(0, 0xFFFFFFFF, {}, 37.8);
  for (const QString& id : {QStringLiteral("machine.liner"), QStringLiteral("stamp.round")}) {
    StampBrush brush = brushWith(id, 0.1);
    brush.scatter = 0.5;
    StampSite site;
    site.position = QPointF(40, 30);
    site.pressure = 0.4;
    RecordingCanvas canvas;
    CanvasPaint paint;
    StampRandom random(77);
    CanvasRenderStamps(painter)._paintStampAt(0xFF000000, brush, canvas, site, *brush.tipImage, paint, random,
                                              0xFFFFFFFF, 0, 10);
    StampRandom same(77);
    const double reach = id.startsWith(QLatin1String("machine.")) ? 1.094 : 5.0;
    const double dx = (2 * same.next() - 1) * reach;
    const double dy = (2 * same.next() - 1) * reach;
    const std::vector<DrawnTip> tips = drawnTips(canvas);
    ASSERT_EQ(tips.size(), 1u) << id.toStdString();
    EXPECT_NEAR(tips[0].centre.x(), 40 + dx, 1e-9) << id.toStdString();
    EXPECT_NEAR(tips[0].centre.y(), 30 + dy, 1e-9) << id.toStdString();
  }
}

}  // namespace
}  // namespace orv
