#include "orv_canvas_ui/src/features/design/canvas/canvas_tool_sidebars.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <memory>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_pennello_scheda.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sidebar_sliders.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_tool_sidebars.h"
#include "orv_canvas_ui/src/features/design/widgets/bolla_misura.h"
#include "orv_canvas_ui/src/features/design/widgets/design_tool_sidebar.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

void flushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QSlider* mainSlider(DesignToolSidebar* sidebar) {
  return sidebar ? sidebar->findChild<QSlider*>(QStringLiteral("cursore-dimensione")) : nullptr;
}

struct Sidebars {
  testing::Canvas c;
  QWidget host;
  CanvasToolSidebars sidebars{c.state, &host};
  Sidebars() {
    host.resize(1000, 700);
    // The sheet is 400 wide: M = 300.
    c.state._sheetPaintSize = QSizeF(400, 560);
    sidebars.place(host.size(), 300);
    host.show();
  }
  void refresh() {
    sidebars.refresh();
    flushDeletes();
  }
};

TEST(CanvasToolSidebars, EachToolShowsItsSidebarsAtTheBottomOfTheirColumns) {
  using Setup = void (*)(testing::Canvas&);
  const struct {
    const char* name;
    Setup setup;
    const char* penOrEraser;
    double column;  // the pen or eraser column's left edge and width
    double width;
    bool machine, measure;
  } cases[] = {
      {"pen", [](testing::Canvas&) {}, "pen", 252, 44, false, false},
      {"eraser", [](testing::Canvas& c) { c.a._tool(DrawTool::eraser); }, "eraser", 212, 84, false, false},
      {"pen with machine ink", [](testing::Canvas& c) { c.state._machineSimulationOn = true; }, nullptr, 0, 0,
       true, false},
      {"pen and the measure ruler", [](testing::Canvas& c) { c.state._rulerMode = true; }, "pen", 252, 44,
       false, true},
      {"select", [](testing::Canvas& c) { c.a._tool(DrawTool::select); }, nullptr, 0, 0, false, false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    Sidebars f;
    t.setup(f.c);
    f.refresh();
    DesignToolSidebar* side = f.sidebars.penOrEraser();
    ASSERT_EQ(side != nullptr, t.penOrEraser != nullptr);
    if (side) {
      EXPECT_EQ(side->property("tool").toString(), QString::fromLatin1(t.penOrEraser));
      EXPECT_TRUE(side->isVisible());
      EXPECT_NEAR(side->x() + side->width() / 2.0, t.column + t.width / 2, 1);
      EXPECT_EQ(side->y() + side->height(), 700 - 24);
    }
    EXPECT_EQ(f.sidebars.machine() != nullptr, t.machine);
    EXPECT_EQ(f.sidebars.measure() != nullptr, t.measure);
    if (f.sidebars.measure()) {
      EXPECT_NEAR(f.sidebars.measure()->x() + f.sidebars.measure()->width() / 2.0, 274, 1);
    }
  }
}

TEST(CanvasToolSidebars, TheSlidersAndTheSwitchSetTheToolAndAHeldSliderIsNotRebuilt) {
  Sidebars f;
  f.refresh();
  QSlider* size = mainSlider(f.sidebars.penOrEraser());
  ASSERT_TRUE(size);
  size->setValue(size->maximum());
  EXPECT_DOUBLE_EQ(f.c.a._penWidth(), brushWidthAt(1, false));
  auto* opacity = f.sidebars.penOrEraser()->findChild<QSlider*>(QStringLiteral("cursore-opacita"));
  ASSERT_TRUE(opacity);
  opacity->setValue(250);
  EXPECT_DOUBLE_EQ(f.c.a._penOpacity(), 0.25);

  // While a finger holds the size slider, a change elsewhere leaves the slider in place.
  QSlider* held = mainSlider(f.sidebars.penOrEraser());
  held->setSliderDown(true);
  f.c.a._penWidth(3);
  f.refresh();
  EXPECT_EQ(mainSlider(f.sidebars.penOrEraser()), held);
  // Its release shows the new value.
  held->setSliderDown(false);
  flushDeletes();
  ASSERT_TRUE(mainSlider(f.sidebars.penOrEraser()));
  EXPECT_EQ(mainSlider(f.sidebars.penOrEraser())->value(),
            std::lround(brushSidebarPosition(3, false) * DesignToolSidebar::kSliderSteps));

  f.c.a._tool(DrawTool::eraser);
  f.c.a._eraserHard(true);
  f.refresh();
  QWidget* soft = f.sidebars.penOrEraser()->findChild<QWidget*>(QStringLiteral("gomma-morbida"));
  ASSERT_TRUE(soft);
  QTest::mouseClick(soft, Qt::LeftButton);
  EXPECT_FALSE(f.c.a._eraserHard());

  f.c.a._tool(DrawTool::pen);
  f.c.state._rulerMode = true;
  f.refresh();
  ASSERT_TRUE(mainSlider(f.sidebars.measure()));
  // The measure slider hands its share to the editor's command on the bridge, and does
  // nothing while none is there.
  mainSlider(f.sidebars.measure())->setValue(300);
  EXPECT_DOUBLE_EQ(f.c.state._measureLineWidth, 1.2);
  std::vector<double> shares;
  f.c.app.container.read(designScreenBridgeProvider)->setMeasureLineWidth = [&](double t) {
    shares.push_back(t);
  };
  mainSlider(f.sidebars.measure())->setValue(500);
  EXPECT_EQ(shares, std::vector<double>{0.5});
}

TEST(DesignScreenToolSidebars, ThePenSidebarNamesItsWidthInMillimetresAndItsOpacity) {
  testing::Canvas c;
  c.state._sheetPaintSize = QSizeF(420, 594);
  c.state._docWidthMm = 210;
  c.a._penWidth(5);
  c.a._penOpacity(0.456);
  const DesignToolSidebarParams pen = DesignScreenToolSidebars(c.state).penSidebar();
  EXPECT_EQ(pen.sliderValueText, QStringLiteral("2,5 mm"));
  EXPECT_EQ(pen.secondaryValueText, QStringLiteral("46 %"));
  EXPECT_EQ(pen.dotColor, QColor::fromRgba(c.a._toolState().penColor));
  // The size slider's bubble tells the width on the sheet.
  ASSERT_TRUE(pen.bolla);
  std::unique_ptr<QWidget> bubble(pen.bolla());
  auto* measure = dynamic_cast<BollaMisura*>(bubble.get());
  ASSERT_TRUE(measure);
  EXPECT_EQ(measure->rigaPrincipale(), QStringLiteral("2,5 mm"));
  // The needle width leaves out the millimetres.
  c.state._penUsesMachineSamplerFlag = true;
  c.a._brushId(QStringLiteral("pen.tip.rl3"));
  EXPECT_FALSE(DesignScreenToolSidebars(c.state).penSidebar().sliderValueText);
  EXPECT_FALSE(DesignScreenToolSidebars(c.state).penSidebar().bolla);

  const struct {
    double mm;
    bool english;
    const char* text;
  } widths[] = {{2.345, true, "2.3 mm"},  {2.345, false, "2,3 mm"}, {1, true, "1.0 mm"},
                {0.25, false, "0,25 mm"}, {0.5, true, "0.5 mm"},    {0.104, true, "0.1 mm"}};
  for (const auto& w : widths) {
    EXPECT_EQ(millimetriDelCursore(w.mm, w.english), QString::fromLatin1(w.text)) << w.mm;
  }
  // A sheet of no width counts 4 px per millimetre.
  c.state._docWidthMm = 0;
  c.state._penUsesMachineSamplerFlag = false;
  c.a._brushId(QStringLiteral("vector.classic"));
  EXPECT_EQ(DesignScreenPennelloScheda(c.state)._mmDelCursore(), QStringLiteral("1,3 mm"));
}

TEST(CanvasStackChrome, ThePenSidebarStandsBesideTheSheetAndFollowsTheTool) {
  AppContainer app;
  ManualTimerService timers;
  DesignScreenState state{[&] {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    return services;
  }()};
  CanvasStateAccessors a(state);
  a._tool(DrawTool::pen);
  QWidget host;
  host.resize(1000, 700);
  state._sheetPaintSize = QSizeF(400, 560);
  CanvasStackChrome chrome(state, &host);
  chrome.place(host.size(), 300);
  ASSERT_TRUE(chrome.toolSidebars().penOrEraser());
  EXPECT_EQ(chrome.toolSidebars().penOrEraser()->property("tool").toString(), QStringLiteral("pen"));
  a._tool(DrawTool::eraser);
  flushDeletes();
  ASSERT_TRUE(chrome.toolSidebars().penOrEraser());
  EXPECT_EQ(chrome.toolSidebars().penOrEraser()->property("tool").toString(), QStringLiteral("eraser"));
  a._tool(DrawTool::pan);
  flushDeletes();
  EXPECT_FALSE(chrome.toolSidebars().penOrEraser());
}

}  // namespace
}  // namespace orv::ui
