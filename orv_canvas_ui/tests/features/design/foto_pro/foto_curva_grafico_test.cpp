#include "orv_canvas_ui/src/features/design/foto_pro/foto_curva_grafico.h"

#include <gtest/gtest.h>

#include <QTest>

#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

// A graph that takes back every list it reports, as the panel does through the session.
struct Graph {
  ManualClock clock{1'000'000'000};
  std::vector<ToneKnots> reported;
  std::unique_ptr<FotoCurvaGrafico> graph;

  explicit Graph(ToneKnots knots = identityToneCurve(), int width = 280) {
    graph = std::make_unique<FotoCurvaGrafico>(
        FotoCurvaGrafico::Props{.punti = std::move(knots),
                                .alCambio = [this](const ToneKnots& k) { take(k); }},
        nullptr, &clock);
    graph->resize(width, 280);
  }
  void take(const ToneKnots& knots) {
    reported.push_back(knots);
    FotoCurvaGrafico::Props props = graph->props();
    props.punti = knots;
    graph->aggiorna(std::move(props));
  }
  const ToneKnots& knots() const { return graph->props().punti; }
  // A point of the plot (0..280 on a full-size graph) in the widget.
  QPoint at(QPointF onPlot) const { return (graph->quadrato().topLeft() + onPlot).toPoint(); }
  void tap(QPointF onPlot) { QTest::mouseClick(graph.get(), Qt::LeftButton, {}, at(onPlot)); }
  void drag(QPointF from, const std::vector<QPointF>& path) {
    QTest::mousePress(graph.get(), Qt::LeftButton, {}, at(from));
    for (const QPointF& p : path) QTest::mouseMove(graph.get(), at(p));
    QTest::mouseRelease(graph.get(), Qt::LeftButton, {}, at(path.back()));
  }
  QPointF knotOnPlot(int i) const {
    return CurvaGeometria::perLarghezza(graph->width()).aSchermo(knots()[std::size_t(i)]);
  }
};

TEST(CurveEditor, ThePlotIsAtMost280PixelsAndCentred) {
  EXPECT_DOUBLE_EQ(CurvaGeometria::perLarghezza(200).lato, 200);
  EXPECT_DOUBLE_EQ(CurvaGeometria::perLarghezza(400).lato, 280);
  Graph wide(identityToneCurve(), 400);
  EXPECT_EQ(wide.graph->quadrato(), QRectF(60, 0, 280, 280));
  EXPECT_EQ(wide.graph->heightForWidth(200), 200);
  const CurvaGeometria g{255};
  EXPECT_EQ(g.versoCurva({-10, 300}), QPointF(0, 0)) << "clamped to the levels";
  EXPECT_EQ(g.aSchermo({255, 255}), QPointF(255, 0));
}

TEST(CurveEditor, TheFirstKnotWithin16PixelsIsHitNotTheNearest) {
  const CurvaGeometria g{255};
  const ToneKnots knots{{0, 0}, {100, 100}, {110, 100}, {255, 255}};
  EXPECT_EQ(g.colpisci(knots, {109, 155}), 1) << "the second is nearer but the first comes first";
  EXPECT_EQ(g.colpisci(knots, {116, 155}), 1) << "exactly 16 px still hits";
  EXPECT_EQ(g.colpisci(knots, {125.5, 155}), 2) << "beyond the first, within the second";
  EXPECT_EQ(g.colpisci(knots, {180, 40}), std::nullopt);
}

TEST(CurveEditor, ATapAddsAKnotAndAQuickSecondTapThereRemovesItAgain) {
  Graph g;
  g.tap({140, 70});
  ASSERT_EQ(g.knots().size(), 3u);
  EXPECT_NEAR(g.knots()[1].x(), 140 * 255 / 280.0, 1e-9);
  EXPECT_NEAR(g.knots()[1].y(), 255 - 70 * 255 / 280.0, 1e-9);
  g.clock.advance(300'000);
  g.tap({142, 72});
  EXPECT_TRUE(sameKnots(g.knots(), identityToneCurve())) << "a double tap on empty space leaves the curve";

  g.tap({140, 70});
  g.clock.advance(450'000);
  g.tap({140, 70});
  EXPECT_EQ(g.knots().size(), 3u) << "too slow for a double tap: nothing changes";
  g.clock.advance(100'000);
  g.tap({0, 280});
  g.clock.advance(100'000);
  g.tap({0, 280});
  EXPECT_EQ(g.knots().size(), 3u) << "the end knots are never removed";
}

TEST(CurveEditor, ATapBesideAKnotItMissesMergesWithItThroughTheNormalisation) {
  Graph g({{0, 0}, {128, 128}, {255, 255}});
  // 2 levels to the right in x, far below: not a hit, merged as closer than 3 levels.
  const QPointF knot = g.knotOnPlot(1);
  g.tap({knot.x() + 2 * 280 / 255.0, knot.y() + 60});
  EXPECT_EQ(g.knots().size(), 3u);
}

TEST(CurveEditor, DraggingMovesAKnotBetweenItsNeighboursAndOutOfThePlotRemovesIt) {
  Graph g({{0, 0}, {100, 100}, {200, 200}, {255, 255}});
  g.drag(g.knotOnPlot(1), {g.knotOnPlot(1) + QPointF(10, 0), {250, 140}});
  EXPECT_NEAR(g.knots()[1].x(), 196, 1e-9) << "4 levels off the next knot";
  EXPECT_NEAR(g.knots()[1].y(), 255 - 140 * 255 / 280.0, 1e-9);
  EXPECT_EQ(g.knots().size(), 4u);

  g.drag(g.knotOnPlot(3), {g.knotOnPlot(3) + QPointF(0, -10), {100, -40}});
  EXPECT_EQ(g.knots().size(), 4u) << "an end knot stays";
  EXPECT_EQ(g.knots()[3], QPointF(255, 255)) << "at x 255, as high as it goes";

  const std::size_t before = g.reported.size();
  g.drag(g.knotOnPlot(2), {g.knotOnPlot(2) + QPointF(0, -10), {200, -25}, {200, 100}});
  EXPECT_EQ(g.knots().size(), 3u) << "dragged 25 px above the plot: removed";
  EXPECT_EQ(g.reported.size(), before + 2) << "the drag ends with the removal";
  EXPECT_FALSE(g.graph->trascinato());
}

TEST(CurveEditor, AnInnerKnotBetweenNeighboursTooCloseStaysBetweenThem) {
  const CurvaGeometria g{255};
  const ToneKnots knots{{0, 0}, {100, 90}, {103, 120}, {106, 130}, {255, 255}};
  for (const double x : {0.0, 104.0, 255.0}) {
    const PassoTrascinamento step = trascinaNodo(knots, 2, {x, 100}, g);
    EXPECT_FALSE(step.tolto);
    EXPECT_GT(step.punti[2].x(), 100) << x;
    EXPECT_LT(step.punti[2].x(), 106) << x;
  }
  EXPECT_FALSE(trascinaNodo(knots, 0, {0, 300}, g).tolto) << "below the plot the first knot stays";
  EXPECT_EQ(trascinaNodo(knots, 0, {40, 300}, g).punti[0], QPointF(0, 0));
}

TEST(CurveEditor, ThePainterDrawsTheHistogramOnlyWithCountsAndRepaintsOnAChange) {
  const ToneKnots knots{{0, 0}, {128, 150}, {255, 255}};
  ImageHistogram histogram;
  histogram.red[10] = 4;
  histogram.red[200] = 16;
  const auto commands = [](const CurvaPainter& painter) {
    RecordingCanvas canvas;
    painter.paint(canvas, 280);
    return canvas.log();
  };
  const CurvaPainter plain(knots, ToneChannel::red, std::nullopt);
  const CurvaPainter counted(knots, ToneChannel::red, histogram);
  const CurvaPainter green(knots, ToneChannel::green, histogram);
  EXPECT_EQ(commands(counted).size(), commands(plain).size() + 1) << "one histogram path";
  EXPECT_EQ(commands(green).size(), commands(plain).size()) << "no green counts: no histogram";
  EXPECT_FALSE(CurvaPainter(knots, ToneChannel::red, histogram).shouldRepaint(counted));
  EXPECT_TRUE(counted.shouldRepaint(plain));
  EXPECT_TRUE(green.shouldRepaint(counted));
  EXPECT_TRUE(
      CurvaPainter({{0, 0}, {128, 151}, {255, 255}}, ToneChannel::red, histogram).shouldRepaint(counted));
}

}  // namespace
}  // namespace orv::ui
