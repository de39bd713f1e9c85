#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/stroke/guide_prospettiva_painter.h"
#include "orv_canvas_ui/src/features/design/selection/guide_prospettiva_rette.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/frame_scheduler.h"

namespace orv::ui {
namespace {

using testing::kMouse;

constexpr double kDeg = std::numbers::pi / 180;

// The editor on a 1000 x 600 sheet shown one to one.
struct GuidesCanvas : testing::Canvas {
  GuidesCanvas() { state._activeCanvasSize = QSizeF(1000, 600); }
  DesignScreenProspettiva guides() { return DesignScreenProspettiva(state); }
  void guidesOf(ModoProspettiva modo, std::vector<QPointF> punti) {
    state._guideProspettiva.setValue(GuideProspettiva(modo, std::move(punti), true));
  }
  // The points the last stroke laid.
  std::vector<QPointF> laid() const {
    std::vector<QPointF> out;
    for (const StrokePoint& p : layer->strokes.back()->points) out.push_back(p.position());
    return out;
  }
  // A mouse stroke from `from` heading at `degrees`, `steps` moves of `step` each.
  void strokeAt(QPointF from, double degrees, int steps = 10, double step = 10) {
    const QPointF dir(std::cos(degrees * kDeg), std::sin(degrees * kDeg));
    down(1, from, kMouse);
    for (int i = 1; i <= steps; ++i) move(1, from + dir * (step * i), kMouse);
    up(1, from + dir * (step * steps), kMouse);
  }
};

double angleOf(QPointF from, QPointF to) {
  return std::atan2(to.y() - from.y(), to.x() - from.x()) / kDeg;
}

// Every laid point lies on the line through the first at `degrees` (either way along it).
void expectOnLine(const std::vector<QPointF>& points, double degrees) {
  ASSERT_FALSE(points.empty());
  const QPointF n(-std::sin(degrees * kDeg), std::cos(degrees * kDeg));
  for (const QPointF& p : points) {
    const QPointF d = p - points.front();
    EXPECT_NEAR(d.x() * n.x() + d.y() * n.y(), 0, 1e-6) << p.x() << "," << p.y();
  }
}

TEST(PerspectiveGuides, ToggleStartsTwoPointGuidesWithSnappingAndTraces) {
  GuidesCanvas c;
  c.state._activeCanvasSize.reset();
  c.guides()._toggleProspettiva();
  EXPECT_FALSE(c.state._guideProspettiva.value()) << "no size yet: nothing";
  c.state._activeCanvasSize = QSizeF(1000, 600);
  c.guides()._toggleProspettiva();
  const std::optional<GuideProspettiva> on = c.state._guideProspettiva.value();
  ASSERT_TRUE(on);
  EXPECT_EQ(on->modo(), ModoProspettiva::duePunti);
  EXPECT_TRUE(on->aggancia());
  EXPECT_EQ(on->punti(), (std::vector<QPointF>{{70, 222}, {930, 222}}));
  c.guides()._toggleProspettiva();
  EXPECT_FALSE(c.state._guideProspettiva.value());
}

TEST(PerspectiveGuides, AModeChangeStartsFromItsOwnPointsAndKeepsSnapping) {
  GuidesCanvas c;
  c.guides()._toggleProspettiva();
  c.state._guideProspettiva.setValue(
      c.state._guideProspettiva.value()->copyWith(std::vector<QPointF>{{5, 5}, {6, 6}}, false));
  c.guides()._prospettivaModo(ModoProspettiva::trePunti);
  const GuideProspettiva three = *c.state._guideProspettiva.value();
  EXPECT_EQ(three.punti(), (std::vector<QPointF>{{70, 222}, {930, 222}, {500, 960}}));
  EXPECT_FALSE(three.aggancia());
  EXPECT_TRUE(direzioniFisse(three).empty());
  c.guides()._prospettivaModo(ModoProspettiva::isometrica);
  EXPECT_TRUE(c.state._guideProspettiva.value()->punti().empty());
  c.guides()._prospettivaModo(ModoProspettiva::unPunto);
  EXPECT_EQ(c.state._guideProspettiva.value()->punti(), (std::vector<QPointF>{{500, 222}}));
}

TEST(PerspectiveGuides, TheDirectionNearestTheStrokeAsUndirectedLines) {
  const GuideProspettiva iso(ModoProspettiva::isometrica, {}, true);
  struct Case {
    double heading;
    double expected;
  } cases[] = {{40, 30}, {80, 90}, {-150, 30}, {160, 150}, {-100, 90}};
  for (const Case& k : cases) {
    const QPointF end(std::cos(k.heading * kDeg), std::sin(k.heading * kDeg));
    EXPECT_NEAR(*guidaPerIlTratto(iso, {0, 0}, end) / kDeg, k.expected, 1e-9) << k.heading;
  }
  EXPECT_FALSE(guidaPerIlTratto(iso, {3, 3}, {3, 3}));
  const GuideProspettiva three(ModoProspettiva::trePunti, {{0, 0}, {0, 0}, {0, 0}}, true);
  EXPECT_FALSE(guidaPerIlTratto(three, {0, 0}, {5, 1})) << "every point at the start: no direction";
}

TEST(PerspectiveGuides, AStrokeRunsAlongTheGuideItStartsAlongAndStaysOnItsFirstPointForTwelvePixels) {
  GuidesCanvas c;
  c.guidesOf(ModoProspettiva::isometrica, {});
  c.strokeAt({200, 300}, 40, 3, 3);
  for (const QPointF& p : c.laid()) EXPECT_EQ(p, QPointF(200, 300)) << "within 12 of the start";
  c.strokeAt({200, 300}, 40);
  expectOnLine(c.laid(), 30);
  c.strokeAt({600, 300}, 80);
  expectOnLine(c.laid(), 90);
}

TEST(PerspectiveGuides, WithOnePointTheFirstChoiceHoldsForTheWholeStroke) {
  GuidesCanvas c;
  c.guidesOf(ModoProspettiva::unPunto, {{500, 100}});
  const QPointF start(300, 400);
  // Towards the point first, then turning to the horizontal: still on the ray.
  const double ray = angleOf(start, {500, 100});
  c.down(1, start, kMouse);
  for (int i = 1; i <= 5; ++i)
    c.move(1, start + QPointF(std::cos(ray * kDeg), std::sin(ray * kDeg)) * (8.0 * i), kMouse);
  for (int i = 1; i <= 5; ++i) c.move(1, start + QPointF(40.0 + 20 * i, -30), kMouse);
  c.up(1, start + QPointF(140, -30), kMouse);
  expectOnLine(c.laid(), ray);
  c.strokeAt({300, 400}, 5);
  expectOnLine(c.laid(), 0);
  c.strokeAt({300, 400}, 95);
  expectOnLine(c.laid(), 90);
}

TEST(PerspectiveGuides, AStrokeFromTheLastStartChoosesItsOwnGuide) {
  GuidesCanvas c;
  c.guidesOf(ModoProspettiva::isometrica, {});
  c.strokeAt({400, 300}, 28);
  expectOnLine(c.laid(), 30);
  c.strokeAt({400, 300}, 88);
  expectOnLine(c.laid(), 90);
}

TEST(PerspectiveGuides, PointsPassUnchangedWithoutSnappingOrWithAToolThatLaysNoInk) {
  GuidesCanvas c;
  c.state._guideProspettiva.setValue(GuideProspettiva(ModoProspettiva::isometrica, {}, false));
  c.strokeAt({200, 300}, 40);
  EXPECT_NEAR(angleOf(c.laid().front(), c.laid().back()), 40, 0.5);
  c.guidesOf(ModoProspettiva::isometrica, {});
  const QPointF at40 = QPointF(200, 300) + QPointF(std::cos(40 * kDeg), std::sin(40 * kDeg)) * 100;
  struct Case {
    DrawTool tool;
    bool snaps;
  } cases[] = {{DrawTool::pen, true},
               {DrawTool::eraser, true},
               {DrawTool::symmetry, true},
               {DrawTool::select, false},
               {DrawTool::machine, false}};
  for (const Case& k : cases) {
    c.a._tool(k.tool);
    c.state._liveStroke = testing::strokeThrough({{200, 300}});
    const QPointF out = c.guides()._agganciaAllaProspettiva(at40);
    if (k.snaps) {
      EXPECT_NEAR(angleOf({200, 300}, out), 30, 1e-9) << drawToolName(k.tool).toStdString();
    } else {
      EXPECT_EQ(out, at40) << drawToolName(k.tool).toStdString();
    }
  }
  c.state._liveStroke = nullptr;
  EXPECT_EQ(c.guides()._agganciaAllaProspettiva(at40), at40) << "no stroke";
}

TEST(PerspectiveGuides, ASecondPointerNearAHandleGrabsNothingWhileOneHoldsAPoint) {
  GuidesCanvas c;
  c.guidesOf(ModoProspettiva::duePunti, {{300, 300}, {320, 300}});
  c.down(1, {300, 300});
  c.down(2, {321, 300});
  EXPECT_EQ(c.state._prospettivaPuntatore, 1);
  c.move(2, {400, 400});
  EXPECT_EQ(c.state._guideProspettiva.value()->punti()[1], QPointF(320, 300));
}

// The editor drawing through the engine: a recording host stands in for it.
struct GuidesOnTheEngine : GuidesCanvas {
  ManualFrameScheduler frames;
  std::shared_ptr<metal::testing::RecordingMessenger> host =
      std::make_shared<metal::testing::RecordingMessenger>();
  GuidesOnTheEngine() {
    metal::MetalCanvasController::usaNativoInterno(host);
    state._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(1000, 600, 1);
    state._metalCanvas = std::make_shared<metal::MetalCanvasController>();
    state._metalBatcher = std::make_shared<metal::MetalCanvasStrokeBatcher>(state._metalCanvas, frames);
    state._metalCanvas->initialize(1000, 600);
  }
  ~GuidesOnTheEngine() { metal::MetalCanvasController::usaNativoInterno(nullptr); }
  // The samples the engine was given, in sheet points.
  std::vector<QPointF> sent() const {
    std::vector<QPointF> out;
    for (const metal::MetalPointerSample& s : state._metalLiveSamples) out.push_back(QPointF(s.x, s.y));
    return out;
  }
};

// The pen resting between moves lets the stabilised tip catch up on its own: that ink keeps
// to the guide too, on the engine as in the document.
TEST(PerspectiveGuides, OnTheEngineTheInkCaughtUpWhileThePenRestsStaysOnTheGuide) {
  GuidesOnTheEngine c;
  ASSERT_TRUE(c.a._metalCanvasPenActive());
  c.guidesOf(ModoProspettiva::isometrica, {});
  const QPointF from(200, 300);
  const QPointF dir(std::cos(40 * kDeg), std::sin(40 * kDeg));
  c.down(1, from, kMouse);
  for (int i = 1; i <= 20; ++i) {
    c.move(1, from + dir * (4.0 * i), kMouse);
    c.timers.advance(60 * testing::kMs);
  }
  const std::vector<QPointF> sent = c.sent();
  ASSERT_GT(sent.size(), 20u);
  EXPECT_GT(std::hypot(sent.back().x() - sent.front().x(), sent.back().y() - sent.front().y()), 40);
  expectOnLine(sent, 30);
  c.up(1, from + dir * 80.0, kMouse);
  expectOnLine(c.laid(), 30);
}

// The painter on a 200 x 100 sheet drawn at (20, 20) of a 260 x 160 image.
struct Painted {
  QImage image{260, 160, QImage::Format_ARGB32_Premultiplied};
  explicit Painted(const GuideProspettiva& guide) {
    image.fill(Qt::transparent);
    GuideProspettivaPainter painter;
    painter.guide = guide;
    painter.foglio = QSizeF(200, 100);
    painter.foglioASchermo = viewTranslation(20, 20);
    QPainterCanvas canvas(image);
    painter.paint(canvas);
  }
  QRgb at(int x, int y) const { return image.pixel(x, y); }
};

// Points on half pixels, so 1-pixel lines through them cover whole pixel rows.
TEST(PerspectiveGuidesPainter, RaysInEachPointsColourClippedToTheSheetAndHandlesEvenOffIt) {
  const Painted p(GuideProspettiva(ModoProspettiva::duePunti, {{50.5, 50.5}, {-10.5, 50.5}}, true));
  // The first point's downward ray at 45 % blue; its handle full blue in a white ring.
  EXPECT_NEAR(qAlpha(p.at(70, 110)), 115, 2);
  EXPECT_GT(qBlue(p.at(70, 110)), qRed(p.at(70, 110)));
  EXPECT_EQ(p.at(70, 70), 0xFF3A7BE0u);
  EXPECT_EQ(p.at(81, 70), 0xFFFFFFFFu) << "the ring";
  // The second point lies off the sheet: its handle is drawn there, its rays only on it.
  EXPECT_EQ(p.at(9, 70), 0xFFE0533Au);
  EXPECT_EQ(qAlpha(p.at(9, 40)), 0) << "no ray beside the sheet";
  EXPECT_EQ(qAlpha(p.at(235, 70)), 0) << "nothing past its right edge";
}

TEST(PerspectiveGuidesPainter, TheHorizonIsDashedGreyAndIsometricGuidesHaveNeitherHandlesNorHorizon) {
  // One point: the horizon runs level through it over its horizontal rays, every other
  // 10-pixel piece drawn.
  const Painted level(GuideProspettiva(ModoProspettiva::unPunto, {{0.5, 50.5}}, true));
  int grey = 0;
  int ray = 0;
  for (int x = 40; x < 220; ++x) {
    const QRgb px = level.at(x, 70);
    if (px == 0xFF6B6B7Au) ++grey;
    if (px != 0xFF6B6B7Au && std::abs(qAlpha(px) - 115) <= 2) ++ray;
  }
  EXPECT_GT(grey, 70);
  EXPECT_GT(ray, 70);
  const Painted iso(GuideProspettiva(ModoProspettiva::isometrica, {}, true));
  int drawn = 0;
  for (int y = 20; y < 120; ++y)
    for (int x = 20; x < 220; ++x)
      if (qAlpha(iso.at(x, y)) > 0) ++drawn;
  EXPECT_GT(drawn, 500) << "the parallels";
  for (int y = 20; y < 120; ++y)
    for (int x = 20; x < 220; ++x) ASSERT_LT(qAlpha(iso.at(x, y)), 255) << "translucent lines, no handle";
}

}  // namespace
}  // namespace orv::ui
