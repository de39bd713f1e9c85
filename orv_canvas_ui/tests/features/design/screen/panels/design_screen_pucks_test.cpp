#include <gtest/gtest.h>

#include <QTest>

#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_puck.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "orv_design_core/src/brushes/brush_registry.h"

namespace orv::ui {
namespace {

TEST(BrushPuckLabelTest, LabelsAndNeedleIds) {
  using P = DesignScreenBrushPuck;
  EXPECT_EQ(P::_brushLabelForId(penBrushId(TattooNeedlePreset::rl7)), QStringLiteral("RL7"));
  EXPECT_EQ(P::_brushLabelForId(machineBrushId(TattooNeedlePreset::mg13)), QStringLiteral("MG13"));
  EXPECT_EQ(P::_brushLabelForId(QStringLiteral("stamp.airbrush")), QStringLiteral("Airbrush"));
  EXPECT_EQ(P::_brushLabelForId(QStringLiteral("stamp.")), QStringLiteral("stamp."));
  EXPECT_EQ(P::_brushLabelForId(QString()), QString());
  EXPECT_EQ(P::_needlePresetFromBrushPuckId(QStringLiteral("pen.tip.rl7")), TattooNeedlePreset::rl7);
  EXPECT_EQ(P::_needlePresetFromBrushPuckId(QStringLiteral("machine.tip.mg13")), TattooNeedlePreset::mg13);
  EXPECT_EQ(P::_needlePresetFromBrushPuckId(QStringLiteral("pen.tip.RL7")), std::nullopt);
  EXPECT_EQ(P::_needlePresetFromBrushPuckId(QStringLiteral("stamp.inker")), std::nullopt);
}

struct EditorPuckTest : ::testing::Test {
  BrushRegistryRestore restore;
  Studio studio;
  // The main window's notice door; the workspace goes back to the studio before it closes.
  PortaAvvisi notices;
  void SetUp() override {
    notices.setChild(studio.workspace.get());
    notices.resize(1200, 800);
    notices.show();
    studio.clickNewProject();
    ASSERT_TRUE(studio.started());
  }
  void TearDown() override { studio.workspace->setParent(nullptr); }
  DesignScreenState& s() { return studio.editor()->state(); }
  CanvasStateAccessors a() { return CanvasStateAccessors(s()); }
  void setScale(double scale) {
    ViewMatrix m{};
    m[0] = m[5] = scale;
    m[10] = m[15] = 1;
    s()._viewport().transformController().setValue(m);
  }
  PointerEvent pointer(PointerDeviceKind kind, QPointF scene) {
    PointerEvent e;
    e.pointer = 9001;
    e.kind = kind;
    e.position = DesignScreenBridgeZones(s())._sceneToCanvasViewport(scene);
    return e;
  }
  bool noticeShown(const QString& text) {
    return notices.pill() && notices.pill()->isVisible() && notices.testo() == text;
  }
};

TEST_F(EditorPuckTest, ColourPucksAreMadeMovedAndFoundByTheNewestWithinTheRadius) {
  DesignScreenColorPuck pucks(s());
  DesignCanvasArea& area = studio.editor()->canvasArea();
  const QPointF global =
      area.mapToGlobal(DesignScreenBridgeZones(s())._sceneToCanvasViewport(QPointF(120, 140)));
  pucks._placeColorPuckAtScreen(global, 0xFFFF0000);
  ASSERT_EQ(s()._colorPucks.size(), 1u);
  const InkColorPuckItem first = s()._colorPucks[0];
  EXPECT_EQ(first.id, QStringLiteral("puck_1_%1").arg(studio.timers.nowMicros()));
  EXPECT_NEAR(first.scene.x(), 120, 0.5);
  EXPECT_NEAR(first.scene.y(), 140, 0.5);
  EXPECT_EQ(studio.container->read(designScreenBridgeProvider)->colorPucks, s()._colorPucks);

  s()._colorPucks = {{QStringLiteral("old"), 0xFF00FF00, QPointF(100, 100)},
                     {QStringLiteral("new"), 0xFF0000FF, QPointF(104, 100)},
                     {QStringLiteral("far"), 0xFF0000FF, QPointF(300, 300)}};
  setScale(2);  // 22 screen pixels are 11 sheet units
  EXPECT_EQ(pucks._colorPuckAtScene(QPointF(102, 100))->id, QStringLiteral("new"));
  EXPECT_EQ(pucks._colorPuckAtScene(QPointF(92, 100))->id, QStringLiteral("old"));
  EXPECT_EQ(pucks._colorPuckAtScene(QPointF(300, 311))->id, QStringLiteral("far"));
  EXPECT_FALSE(pucks._colorPuckAtScene(QPointF(300, 312)));
  setScale(0.05);  // clamped to 0.15
  EXPECT_EQ(pucks._colorPuckAtScene(QPointF(300, 300 + 146))->id, QStringLiteral("far"));
  EXPECT_FALSE(pucks._colorPuckAtScene(QPointF(300, 300 + 148)));

  pucks._moveColorPuckToScene(QStringLiteral("old"), QPointF(300, 300));
  EXPECT_EQ(s()._colorPucks[0].scene, QPointF(300, 300));
  pucks._moveColorPuckToScene(QStringLiteral("nobody"), QPointF(1, 1));
  pucks._clearColorPucks();
  EXPECT_TRUE(s()._colorPucks.empty());
}

TEST_F(EditorPuckTest, OnlyAPenOrThePrimaryButtonWithAnInkingToolPicks) {
  s()._colorPucks = {{QStringLiteral("p"), 0xFF336699, QPointF(200, 200)}};
  DesignScreenColorPuck pucks(s());
  const quint32 before = a()._toolState().penColor;
  a()._tool(DrawTool::pen);
  EXPECT_FALSE(pucks._tryPickInkColorFromPuck(pointer(PointerDeviceKind::touch, QPointF(200, 200))));
  a()._tool(DrawTool::select);
  EXPECT_FALSE(pucks._tryPickInkColorFromPuck(pointer(PointerDeviceKind::stylus, QPointF(200, 200))));
  EXPECT_EQ(a()._toolState().penColor, before);
  a()._tool(DrawTool::eraser);
  EXPECT_TRUE(pucks._tryPickInkColorFromPuck(pointer(PointerDeviceKind::stylus, QPointF(200, 200))));
  EXPECT_EQ(a()._toolState().penColor, 0xFF336699u);
}

TEST_F(EditorPuckTest, APressOnAPuckTakesItsColourAndDrawsNothing) {
  a()._tool(DrawTool::pen);
  s()._colorPucks = {{QStringLiteral("p"), 0xFF884422, QPointF(80, 200)}};
  DesignCanvasArea& area = studio.editor()->canvasArea();
  const QPoint on = DesignScreenBridgeZones(s())._sceneToCanvasViewport(QPointF(80, 200)).toPoint();
  // The secondary button never picks.
  QTest::mousePress(&area, Qt::RightButton, {}, on);
  QTest::mouseRelease(&area, Qt::RightButton, {}, on);
  EXPECT_NE(a()._toolState().penColor, 0xFF884422u);
  const std::size_t strokes = studio.strokes();
  studio.drag();  // starts on the puck
  studio.settle([] { return false; }, 200);
  EXPECT_EQ(a()._toolState().penColor, 0xFF884422u);
  EXPECT_EQ(studio.strokes(), strokes);
}

TEST_F(EditorPuckTest, BrushPucksApplyEveryKindOfIdAndTellOnlyWhenTheyDid) {
  BrushRegistry& registry = BrushRegistry::instance();
  const auto copy = [&](const QString& id) {
    auto brush = std::make_shared<StampBrush>(*registry.byId(QStringLiteral("stamp.inker")));
    brush->id = id;
    registry.registerBrush(brush);
  };
  copy(QStringLiteral("brush.import.ff01"));
  copy(QStringLiteral("stamp.inker#mio5"));
  DesignScreenBrushPuck pucks(s());
  const QString selected = S::current()->t(QStringLiteral("design.brush_selected"));
  struct Case {
    QString brushId;
    QString wantBrush;  // empty: the brush stays
  };
  const Case cases[] = {
      {QStringLiteral("stamp.airbrush"), QStringLiteral("stamp.airbrush")},
      {QStringLiteral("brush.import.ff01"), QStringLiteral("brush.import.ff01")},
      {QStringLiteral("stamp.inker#mio5"), QStringLiteral("stamp.inker#mio5")},
      {QStringLiteral("vector.classic"), QStringLiteral("vector.classic")},
      {QStringLiteral("brush.import.gone"), QString()},
      {QStringLiteral("pen.tip.RL7"), QString()},
  };
  for (const Case& c : cases) {
    a()._tool(DrawTool::eraser);
    a()._brushId(QStringLiteral("stamp.sumi"));
    s()._brushPucks = {{QStringLiteral("b"), c.brushId, 0xFF000000, QPointF(10, 10), QStringLiteral("x")}};
    PortaAvvisi::nascondi();
    pucks._applyBrushFromPuck(QStringLiteral("b"));
    // Applying a brush puck with the eraser switches to the brush tool first.
    EXPECT_EQ(a()._tool(), DrawTool::pen) << c.brushId.toStdString();
    EXPECT_EQ(a()._brushId(), c.wantBrush.isEmpty() ? QStringLiteral("stamp.sumi") : c.wantBrush)
        << c.brushId.toStdString();
    EXPECT_EQ(noticeShown(selected), !c.wantBrush.isEmpty()) << c.brushId.toStdString();
  }
  // A needle puck switches the pen's needle.
  s()._brushPucks = {
      {QStringLiteral("n"), penBrushId(TattooNeedlePreset::rl9), 0, QPointF(), QStringLiteral("RL9")}};
  pucks._applyBrushFromPuck(QStringLiteral("n"));
  ASSERT_TRUE(studio.settle([&] { return a()._brushId() == penBrushId(TattooNeedlePreset::rl9); }));
  EXPECT_EQ(s()._penNeedlePreset, TattooNeedlePreset::rl9);

  pucks._placeBrushPuckAtScreen(studio.editor()->canvasArea().mapToGlobal(QPoint(100, 100)),
                                QStringLiteral("stamp.airbrush"), 0xFF112233, std::nullopt);
  ASSERT_EQ(s()._brushPucks.size(), 2u);
  EXPECT_TRUE(s()._brushPucks[1].id.startsWith(QStringLiteral("brushpuck_1_")));
  EXPECT_EQ(s()._brushPucks[1].label, QStringLiteral("Airbrush"));
  pucks._removeBrushPuck(s()._brushPucks[1].id);
  EXPECT_EQ(s()._brushPucks.size(), 1u);
}

}  // namespace
}  // namespace orv::ui
