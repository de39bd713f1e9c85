// What the canvas shows of the ink, as a user draws it with the mouse in the workspace:
// an erase, the end of a coloured stroke, an undo and a draft opened again, each read
// from a grab of the canvas area.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <functional>

#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/brush_registry_load.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_left_toolbar.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "orv_design_core/src/brushes/brush_registry.h"

namespace orv::ui {
namespace {

bool isPaper(QRgb p) {
  return qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235;
}

// The editor of a studio on screen, drawn on with the mouse.
struct Drawing {
  Studio studio;

  Drawing() {
    EXPECT_TRUE(studio.openNewProject());
    EXPECT_TRUE(registryReady());
    EXPECT_EQ(CanvasStateAccessors(s())._tool(), DrawTool::pen);
  }
  DesignScreenState& s() { return studio.editor()->state(); }
  DesignCanvasArea& area() { return studio.editor()->canvasArea(); }
  bool registryReady() {
    return studio.settle([&] { return BrushRegistryLoad::of(s())->ready.value(); }, 30000);
  }
  QPoint at(QPointF sheet) { return DesignScreenBridgeZones(s())._sceneToCanvasViewport(sheet).toPoint(); }
  void pause(int ms = 60) {
    studio.settle([] { return false; }, ms);
  }
  // A drag from one sheet point to another in short steps; `midway` sees the canvas while
  // the button is still down, after three quarters of the way, once the pointer rested
  // there (`rest`) or at once.
  void drag(QPointF from, QPointF to, const std::function<void()>& midway = {}, int steps = 48,
            bool rest = true) {
    const QPoint a = at(from), b = at(to);
    QTest::mousePress(&area(), Qt::LeftButton, {}, a);
    for (int i = 1; i <= steps; ++i) {
      QTest::mouseMove(&area(), a + (b - a) * i / steps, 5);
      if (i == steps * 3 / 4 && midway) {
        if (rest) pause();
        midway();
      }
    }
    QTest::mouseRelease(&area(), Qt::LeftButton, {}, b);
    pause();
  }
  // The layer bakes run (their timers and frames), so the canvas shows the baked bitmap.
  void bake() {
    for (int i = 0; i < 12; ++i) {
      studio.timers.advance(250'000);
      pause(20);
    }
  }
  void clickTool(const char* name) {
    auto* left = static_cast<UnifiedLeftToolbar*>(studio.workspace->layer(WorkspaceStackLayer::leftToolbar));
    QTest::mouseClick(left->button(QString::fromLatin1(name)), Qt::LeftButton);
    pause();
  }
  // The ink pixels of the area's grab in a square of `half` around a sheet point.
  int inkAround(QPointF sheet, int half = 3) {
    const QImage grab = area().grab().toImage();
    const QPoint c = at(sheet);
    int ink = 0;
    for (int y = c.y() - half; y <= c.y() + half; ++y)
      for (int x = c.x() - half; x <= c.x() + half; ++x) ink += isPaper(grab.pixel(x, y)) ? 0 : 1;
    return ink;
  }
};

// An eraser drawn across a line takes the line away where it passes, while the button is
// down, once released, once the layer is baked again and after a later stroke repaints the
// layer: for every kind of ink the line was drawn with.
TEST(InkOnScreen, AnEraseShowsWhileItRunsOnceItEndsAndAfterTheLayerIsBakedAgainForEveryInk) {
  BrushRegistryRestore restore;
  for (const char* ink : {"pen.tip.rl3", "vector.classic", "stamp.inker", "stamp.charcoal"}) {
    SCOPED_TRACE(ink);
    Drawing d;
    CanvasStateAccessors(d.s())._brushId(QString::fromLatin1(ink));
    d.drag({80, 200}, {400, 200});
    d.bake();
    const QPointF first(200, 200), second(300, 200);
    ASSERT_GT(d.inkAround(first), 0) << "the line shows before the erase";
    ASSERT_GT(d.inkAround(second), 0);

    d.clickTool("barra_gomma");
    ASSERT_EQ(CanvasStateAccessors(d.s())._tool(), DrawTool::eraser);
    int whileDown = -1;
    d.drag({200, 120}, {200, 280}, [&] { whileDown = d.inkAround(first); });
    EXPECT_EQ(whileDown, 0) << "the live erase shows on the baked line";
    EXPECT_EQ(d.inkAround(first), 0) << "released";
    d.bake();
    EXPECT_EQ(d.inkAround(first), 0) << "baked again";
    d.drag({300, 120}, {300, 280});
    d.bake();
    EXPECT_EQ(d.inkAround(second), 0) << "a second erase over the baked bitmap";

    d.clickTool("barra_pennello");
    CanvasStateAccessors(d.s())._brushId(QString::fromLatin1(ink));
    d.drag({80, 400}, {400, 400});
    d.bake();
    EXPECT_EQ(d.inkAround(first), 0) << "a later stroke repainted the layer";
    EXPECT_EQ(d.inkAround(second), 0);
    EXPECT_GT(d.inkAround({120, 200}), 0) << "the line away from the eraser stays";
    EXPECT_GT(d.inkAround({200, 400}), 0);
  }
}

// The needle pen's hits at the tip are drawn in the stroke's colour while it is drawn, and
// not at all once it has ended: no dark dot at the end of a red stroke, none after an undo.
TEST(InkOnScreen, AColouredStrokeEndsInItsOwnColourAndAnUndoLeavesNoDotBehind) {
  Drawing d;
  ASSERT_EQ(CanvasStateAccessors(d.s())._brushId(), QStringLiteral("pen.tip.rl3"));
  CanvasStateAccessors(d.s())._penColor(0xFFE02020u);
  CanvasStateAccessors(d.s())._penWidth(8);
  const QPointF end(400, 200);
  const auto darkAround = [&](QPointF sheet) {
    const QImage grab = d.area().grab().toImage();
    const QPoint c = d.at(sheet);
    int dark = 0;
    for (int y = c.y() - 12; y <= c.y() + 12; ++y)
      for (int x = c.x() - 12; x <= c.x() + 12; ++x) {
        const QRgb p = grab.pixel(x, y);
        // Grey or black; red ink blended with the paper keeps its red channel high.
        if (qRed(p) < 240 && qRed(p) - qGreen(p) < 40) ++dark;
      }
    return dark;
  };
  int darkWhileDrawing = -1;
  // Long quick steps: the needle lays hits at the last of them.
  d.drag(
      {80, 200}, end,
      [&] {
        darkWhileDrawing = darkAround({320, 200});
      },
      30, false);
  EXPECT_EQ(darkWhileDrawing, 0);
  ASSERT_GT(d.inkAround(end, 6), 0) << "the stroke reaches its end";
  EXPECT_EQ(darkAround(end), 0) << "the end is red, not black";
  d.bake();
  EXPECT_EQ(darkAround(end), 0);

  QTest::keyClick(d.studio.editor(), Qt::Key_Z, Qt::ControlModifier);
  d.pause();
  ASSERT_EQ(d.studio.strokes(), 0u);
  EXPECT_EQ(d.inkAround(end, 12), 0) << "nothing left where the stroke ended";
  d.bake();
  EXPECT_EQ(d.inkAround(end, 12), 0);
}

// A draft drawn with a needle tip of its own, the classic pen and a stamp brush, saved and
// opened again by an editor that finds the process's brushes gone (as after a restart),
// shows the same canvas.
TEST(InkOnScreen, AReopenedDraftLooksAsItWasDrawnAfterTheBrushesWereGone) {
  FreshBrushFactory fresh;
  Drawing d;
  // The needle the picker would choose, its brush made as the picker makes it.
  QCoro::waitFor(DesignBrushFactory::ensurePenTipBrush(TattooNeedlePreset::rl9));
  const std::vector<std::pair<const char*, double>> lines = {
      {"pen.tip.rl9", 200}, {"vector.classic", 260}, {"stamp.charcoal", 320}};
  for (const auto& [brush, y] : lines) {
    CanvasStateAccessors(d.s())._brushId(QString::fromLatin1(brush));
    d.drag({80, y}, {400, y});
  }
  d.bake();
  const QRect sheet(d.at({40, 160}), d.at({440, 360}));
  const QImage drawn = d.area().grab(sheet).toImage();
  const QString draft = *d.s()._draftId;
  d.studio.timers.advance(1000);

  // As after a restart: nothing the first editor registered is there any more.
  for (const StampBrushPtr& b : BrushRegistry::instance().all()) BrushRegistry::instance().removeById(b->id);
  DesignBrushFactory::loadedDefaultsVersion() = 0;
  DesignBrushFactory::_tipRasterVersions().clear();

  d.studio.openPortfolio();
  d.studio.clickNewProject();
  ASSERT_TRUE(d.studio.started());
  const int blank = d.studio.s()._progettoMontato.value().generazione;
  d.studio.openPortfolio();
  d.studio.workspace->portfolio()->apri({.bozza = draft});
  ASSERT_TRUE(d.studio.settle([&] {
    return d.studio.s()._progettoMontato.value().generazione > blank && d.studio.editor() &&
           !d.s()._loadPending && d.studio.strokes() == 3;
  }));
  ASSERT_TRUE(d.registryReady());
  d.bake();
  const QImage reopened = d.area().grab(sheet).toImage();
  ASSERT_EQ(reopened.size(), drawn.size());
  int differ = 0, ink = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const QRgb a = drawn.pixel(x, y), b = reopened.pixel(x, y);
      ink += isPaper(a) ? 0 : 1;
      const int delta = std::max(
          {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      differ += delta > 24 ? 1 : 0;
    }
  ASSERT_GT(ink, 300) << "the three lines show";
  EXPECT_LT(differ, ink / 50) << differ << " of " << ink << " ink pixels changed";
}

}  // namespace
}  // namespace orv::ui
