#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabletEvent>
#include <QTest>
#include <vector>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"

namespace orv::ui {
namespace {

struct AreaFixture {
  DesignScreenState state{DesignScreenServices{}};
  DesignCanvasArea area{state};
  std::vector<CanvasPointerReport> reports;

  explicit AreaFixture(DrawTool tool) {
    CanvasStateAccessors(state)._tool(tool);
    area.setReportTap([this](const CanvasPointerReport& r) { reports.push_back(r); });
    area.resize(800, 600);
    area.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
  }
  const ViewMatrix& view() { return state._viewport().matrix(); }
  std::vector<CanvasPointerPhase> phases() const {
    std::vector<CanvasPointerPhase> out;
    for (const auto& r : reports) out.push_back(r.phase);
    return out;
  }
};

using P = CanvasPointerPhase;

TEST(DesignCanvasArea, TheViewStartsOnTheMotherZone) {
  AreaFixture f(DrawTool::pan);
  EXPECT_EQ(f.view()[12], -3200);
  EXPECT_EQ(f.view()[13], -3200);
  // The canvas sits centred in the area.
  const QSizeF canvas = f.state._sheetPaintSize;
  EXPECT_EQ(f.area.viewerOrigin(), QPointF((800 - canvas.width()) / 2, (600 - canvas.height()) / 2));
  // The white sheet shows at the viewer's origin, the scene around it.
  const QImage frame = f.area.renderScene();
  const QPointF inside = f.area.viewerOrigin() + QPointF(10, 10);
  EXPECT_EQ(frame.pixel(inside.toPoint()), 0xFFFFFFFFu);
  EXPECT_NE(frame.pixel(2, 2), 0xFFFFFFFFu);
}

TEST(DesignCanvasArea, AMouseDragPansWithThePanToolOnlyAndNeverScales) {
  for (const DrawTool tool : {DrawTool::pan, DrawTool::pen, DrawTool::select}) {
    AreaFixture f(tool);
    QTest::mousePress(&f.area, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&f.area, QPoint(150, 130));
    QTest::mouseRelease(&f.area, Qt::LeftButton, {}, QPoint(150, 130));
    const bool pans = tool == DrawTool::pan;
    EXPECT_EQ(f.view()[12], pans ? -3150 : -3200) << drawToolName(tool).toStdString();
    EXPECT_EQ(f.view()[13], pans ? -3170 : -3200);
    EXPECT_EQ(f.state._viewport().scale(), 1);
    EXPECT_EQ(f.phases(), (std::vector<P>{P::down, P::move, P::up}));
  }
}

// The alpha of the overlay's picture at a point of the area.
int overlayAlphaAt(QWidget& overlay, QPoint at) {
  return qAlpha(overlay.grab().toImage().pixel(at));
}

TEST(DesignCanvasArea, TheMeasureBeingDraggedShowsUnderThePointerAndGoesAtRelease) {
  AreaFixture f(DrawTool::pan);
  f.state._rulerMode = true;
  QTest::mousePress(&f.area, Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_FALSE(f.area.findChild<QWidget*>(QStringLiteral("anteprima_misura")))
      << "nothing before the pointer moved";
  for (int x = 310; x <= 380; x += 10) QTest::mouseMove(&f.area, QPoint(x, 300));
  auto* preview = f.area.findChild<QWidget*>(QStringLiteral("anteprima_misura"));
  ASSERT_TRUE(preview);
  EXPECT_GT(overlayAlphaAt(*preview, QPoint(340, 300)), 0) << "drawn where the pointer went";
  EXPECT_EQ(overlayAlphaAt(*preview, QPoint(340, 340)), 0);
  EXPECT_EQ(f.view()[12], -3200) << "the ruler does not pan";
  QTest::mouseRelease(&f.area, Qt::LeftButton, {}, QPoint(380, 300));
  EXPECT_FALSE(f.area.findChild<QWidget*>(QStringLiteral("anteprima_misura")));
  const DesignLayerPtr measures = CanvasStateAccessors(f.state)._activeLayer();
  ASSERT_TRUE(measures);
  ASSERT_EQ(measures->strokes.size(), 1u);
  EXPECT_TRUE(measures->strokes[0]->isMeasureQuote);
}

TEST(DesignCanvasArea, ATouchGestureArrivesOnceWithNoMadeUpMouseEvents) {
  AreaFixture f(DrawTool::pan);
  QPointingDevice* touch = QTest::createTouchDevice();
  QTest::touchEvent(&f.area, touch).press(0, QPoint(200, 200));
  QTest::touchEvent(&f.area, touch).move(0, QPoint(220, 210));
  QTest::touchEvent(&f.area, touch).release(0, QPoint(220, 210));
  QApplication::processEvents();
  EXPECT_EQ(f.phases(), (std::vector<P>{P::down, P::move, P::up}));
  for (const auto& r : f.reports) EXPECT_EQ(r.event.kind, PointerDeviceKind::touch);
  EXPECT_EQ(f.view()[12], -3180);
  EXPECT_EQ(f.view()[13], -3190);
}

TEST(DesignCanvasArea, APenStrokeIsTakenAsAPenAndItsMouseCopyIsDropped) {
  AreaFixture f(DrawTool::pen);
  QPointingDevice pen(QStringLiteral("area pen"), 4101, QInputDevice::DeviceType::Stylus,
                      QPointingDevice::PointerType::Pen, QInputDevice::Capability::All, 1, 2);
  QTabletEvent press(QEvent::TabletPress, &pen, {50, 60}, {50, 60}, 0.7, 10, -5, 0, 0, 0, Qt::NoModifier,
                     Qt::LeftButton, Qt::LeftButton);
  QApplication::sendEvent(&f.area, &press);
  EXPECT_TRUE(press.isAccepted());  // accepted, so no mouse event is made up from it
  QMouseEvent copy(QEvent::MouseButtonPress, {50, 60}, {50, 60}, Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier, &pen);
  QApplication::sendEvent(&f.area, &copy);
  QTabletEvent release(QEvent::TabletRelease, &pen, {50, 60}, {50, 60}, 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::LeftButton, Qt::NoButton);
  QApplication::sendEvent(&f.area, &release);
  EXPECT_EQ(f.phases(), (std::vector<P>{P::down, P::up}));
  ASSERT_FALSE(f.reports.empty());
  EXPECT_EQ(f.reports[0].event.kind, PointerDeviceKind::stylus);
  EXPECT_DOUBLE_EQ(f.reports[0].event.pressure, 0.7);
}

TEST(DesignCanvasArea, APassiveFloatingSheetIsPaintedOnTheCpuBesideTheActiveOne) {
  AreaFixture f(DrawTool::pan);
  CanvasStateAccessors a(f.state);
  auto sheets = std::make_shared<std::vector<DesignCanvasSheetPtr>>(a._canvasSheets()->items());
  auto floating = std::make_shared<DesignCanvasSheet>();
  floating->sceneOrigin = QPointF(3200 - 150, 3200);
  floating->frameSize = QSizeF(140, 100);
  sheets->push_back(floating);
  a._canvasSheets(sheets);
  const QImage frame = f.area.renderScene();
  const QPointF sheetCorner = f.area.viewerOrigin() + QPointF(-150, 0);
  EXPECT_EQ(frame.pixel((sheetCorner + QPointF(10, 10)).toPoint()), 0xFFFFFFFFu);
  EXPECT_NE(frame.pixel((sheetCorner + QPointF(145, 10)).toPoint()), 0xFFFFFFFFu);  // the gap between them
  EXPECT_NE(frame.pixel((sheetCorner + QPointF(10, 110)).toPoint()), 0xFFFFFFFFu);  // below it
}

TEST(DesignCanvasArea, LeavingTheCanvasClearsTheHoverRing) {
  AreaFixture f(DrawTool::pen);
  f.state._hoverCursor.setValue(HoverCursorState{});
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&f.area, &leave);
  EXPECT_FALSE(f.state._hoverCursor.value().has_value());
}

}  // namespace
}  // namespace orv::ui
