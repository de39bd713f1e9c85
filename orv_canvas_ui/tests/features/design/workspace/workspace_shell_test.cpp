#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QSlider>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_edge_back_gesture.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_tool_hud.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_side_toolbar.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"

namespace orv::ui {
namespace {

// One pointer's path, in the area's coordinates, on an area 1000 wide.
struct Swipe {
  const char* name;
  std::vector<QPointF> path;
  int backs;
};

TEST(EdgeBackSwipe, OnlyAFingerFromAnEdgeThatTravelsFarEnoughInwardsGoesBackOnce) {
  const Swipe swipes[] = {
      {"from the left edge", {{10, 300}, {40, 300}, {74, 300}}, 1},
      {"on the left edge's last pixel", {{28, 300}, {92, 300}}, 1},
      {"just inside the left edge", {{29, 300}, {200, 300}}, 0},
      {"63 is not far enough", {{10, 300}, {73, 300}}, 0},
      {"outwards from the left edge", {{20, 300}, {0, 300}}, 0},
      {"from the right edge", {{990, 300}, {926, 300}}, 1},
      {"right edge's first pixel", {{972, 300}, {908, 300}}, 1},
      {"outwards from the right edge", {{980, 300}, {1000, 300}}, 0},
      {"further moves go back no more", {{5, 300}, {80, 300}, {300, 300}, {600, 300}}, 1},
  };
  for (const Swipe& swipe : swipes) {
    int backs = 0;
    EdgeBackSwipe edge([&] { ++backs; });
    edge.down(3, swipe.path.front(), 1000);
    for (std::size_t i = 1; i < swipe.path.size(); ++i) edge.move(3, swipe.path[i]);
    edge.up(3);
    EXPECT_EQ(backs, swipe.backs) << swipe.name;
    EXPECT_FALSE(edge.tracked()) << swipe.name;
  }
}

TEST(EdgeBackSwipe, ASecondFingerCancelsAndTheNextSwipeStartsClean) {
  int backs = 0;
  EdgeBackSwipe edge([&] { ++backs; });
  edge.down(1, {5, 300}, 1000);
  edge.down(2, {500, 300}, 1000);
  edge.move(1, {200, 300});
  EXPECT_EQ(backs, 0) << "two fingers down";
  edge.up(2);
  edge.move(1, {300, 300});
  EXPECT_EQ(backs, 0) << "the first finger was let go by the swipe";
  edge.up(1);
  edge.down(4, {5, 300}, 1000);
  edge.move(4, {100, 300});
  EXPECT_EQ(backs, 1) << "all fingers up: a new swipe counts";
  edge.up(4);
}

TEST(UnifiedCanvasWorkspaceShell, AnEdgeSwipeOfOneFingerGoesBackAndTwoFingersDoNot) {
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  QPointingDevice* touch = QTest::createTouchDevice();
  QWidget* w = studio.workspace.get();
  const int y = w->height() / 2;

  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::manichino);
  ASSERT_TRUE(studio.shown(WorkspaceStackLayer::manichinoOverlay));
  QTest::touchEvent(w, touch).press(0, QPoint(10, y)).press(1, QPoint(600, y));
  QTest::touchEvent(w, touch).move(0, QPoint(120, y)).move(1, QPoint(600, y));
  QTest::touchEvent(w, touch).release(0, QPoint(120, y)).release(1, QPoint(600, y));
  EXPECT_TRUE(studio.shown(WorkspaceStackLayer::manichinoOverlay)) << "a second finger cancels";

  studio.haptics.impacts.clear();
  QTest::touchEvent(w, touch).press(0, QPoint(w->width() - 6, y));
  for (int x = w->width() - 20; x >= w->width() - 140; x -= 20)
    QTest::touchEvent(w, touch).move(0, QPoint(x, y));
  QTest::touchEvent(w, touch).release(0, QPoint(w->width() - 140, y));
  EXPECT_FALSE(studio.shown(WorkspaceStackLayer::manichinoOverlay)) << "the swipe closed the section";
  EXPECT_TRUE(studio.shown(WorkspaceStackLayer::portfolio))
      << "started from the portfolio: back returns to it";
  EXPECT_EQ(studio.haptics.impacts, (std::vector<HapticImpact>{HapticImpact::light}));

  // The mouse swipes too: a press on the left edge dragged inwards.
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::scuola);
  ASSERT_TRUE(studio.shown(WorkspaceStackLayer::scuolaOverlay));
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(3, y));
  QTest::mouseMove(w, QPoint(40, y));
  QTest::mouseMove(w, QPoint(90, y));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(90, y));
  EXPECT_FALSE(studio.shown(WorkspaceStackLayer::scuolaOverlay));
  EXPECT_TRUE(studio.shown(WorkspaceStackLayer::portfolio));

  // A slider's thumb at the edge dragged inwards moves the slider and goes nowhere, with
  // the mouse or a finger.
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::manichino);
  ASSERT_TRUE(studio.shown(WorkspaceStackLayer::manichinoOverlay));
  auto* slider = new QSlider(Qt::Horizontal, w);
  slider->setRange(0, 100);
  slider->setValue(100);
  slider->setGeometry(w->width() - 204, y - 12, 200, 24);
  slider->show();
  slider->raise();
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(196, 12));
  QTest::mouseMove(slider, QPoint(150, 12));
  QTest::mouseMove(slider, QPoint(90, 12));
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(90, 12));
  EXPECT_TRUE(studio.shown(WorkspaceStackLayer::manichinoOverlay)) << "the mouse dragged a slider";
  EXPECT_LT(slider->value(), 100);
  QTest::touchEvent(w, touch).press(0, QPoint(w->width() - 8, y));
  QTest::touchEvent(w, touch).move(0, QPoint(w->width() - 60, y));
  QTest::touchEvent(w, touch).move(0, QPoint(w->width() - 120, y));
  QTest::touchEvent(w, touch).release(0, QPoint(w->width() - 120, y));
  EXPECT_TRUE(studio.shown(WorkspaceStackLayer::manichinoOverlay)) << "a finger dragged a slider";
  delete slider;
}

TEST(UnifiedCanvasWorkspaceShell,
     TheToolHudNamesTheToolOutsideFullScreenSectionsAndItsAiPillFliesToTheEditor) {
  Studio studio;
  EXPECT_FALSE(studio.shown(WorkspaceStackLayer::toolHud)) << "under the portfolio";
  studio.clickNewProject();
  ASSERT_TRUE(studio.started());
  studio.frames.pumpFrame();
  ASSERT_TRUE(studio.shown(WorkspaceStackLayer::toolHud));
  auto* hud = static_cast<UnifiedToolHud*>(studio.workspace->layer(WorkspaceStackLayer::toolHud));
  CanvasStateAccessors(studio.editor()->state())._tool(DrawTool::eraser);
  hud->refresh();
  EXPECT_EQ(hud->toolLabel(), S::current()->t(infoForTool(DrawTool::eraser, {}).labelKey));

  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::stima);
  ASSERT_EQ(studio.section(), WorkspaceMegaSection::stima);
  const auto bridge = studio.container->read(designScreenBridgeProvider);
  bridge->hasSucceededAiJob = true;
  hud->refresh();
  ASSERT_FALSE(hud->aiPill()->isHidden());
  QTest::mouseClick(hud->aiPill(), Qt::LeftButton);
  EXPECT_EQ(studio.section(), WorkspaceMegaSection::editor) << "genera shares the editor zone";

  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::fotoInstagram);
  EXPECT_FALSE(studio.shown(WorkspaceStackLayer::toolHud));
}

TEST(UnifiedCanvasWorkspaceShell, TheMountedEditorOffersTheActiveSheetsOrigin) {
  Studio studio;
  EXPECT_FALSE(studio.container->read(designScreenBridgeProvider)->activeSheetCraftOrigin)
      << "nothing mounted";
  studio.clickNewProject();
  ASSERT_TRUE(studio.started());
  const auto bridge = studio.container->read(designScreenBridgeProvider);
  ASSERT_TRUE(bridge->activeSheetCraftOrigin);
  EXPECT_EQ(bridge->activeSheetCraftOrigin(QSizeF(800, 600)), QPointF(3200, 3200))
      << "the editor zone's sheet";
}

TEST(UnifiedCanvasWorkspaceShell, TheStencilAnchorOpensAndClosesItsPopupAndTheOnBodyCallAlwaysOpensIt) {
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  studio.frames.pumpFrame();
  const auto bridge = studio.container->read(designScreenBridgeProvider);
  ASSERT_TRUE(bridge->openStencilTool) << "the workspace installs it";
  auto anchor = std::make_shared<WidgetKey>();
  auto* button = new QWidget(studio.workspace.get());
  button->setGeometry(900, 300, 40, 40);
  button->show();
  anchor->attach(button);
  const auto open = [] { return ManicoPopupSpostabile::apertoPer(QStringLiteral("stencil")) != nullptr; };

  bridge->openStencilTool(anchor);
  EXPECT_TRUE(open());
  bridge->openStencilTool(anchor);
  EXPECT_FALSE(open()) << "a second tap on the anchor closes";
  bridge->openStencilTool(nullptr);
  EXPECT_TRUE(open());
  bridge->openStencilTool(nullptr);
  EXPECT_TRUE(open()) << "without an anchor it opens afresh";
  ManicoPopupSpostabile::chiudiTutti();
}

TEST(UnifiedCanvasWorkspaceShell, APictureFromTheAddImageButtonBecomesAReferenceAndADraftLayer) {
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  studio.frames.pumpFrame();
  auto* side = static_cast<UnifiedSideToolbar*>(studio.workspace->layer(WorkspaceStackLayer::sideToolbar));
  const auto images = [&] {
    std::size_t n = 0;
    for (const DesignLayerPtr& layer : *CanvasStateAccessors(studio.editor()->state())._layers())
      n += layer->images.size();
    return n;
  };
  const std::size_t before = images();

  QTest::mouseClick(side->button(QStringLiteral("side_aggiungi_immagine")), Qt::LeftButton);
  studio.settle([] { return false; }, 100);
  EXPECT_EQ(studio.picker.requests.size(), 1u);
  EXPECT_TRUE(studio.container->read(unifiedReferenceProvider).items.empty()) << "cancelled: nothing";
  EXPECT_EQ(images(), before);

  const QByteArray png = testing::pngOf(testing::filled(30, 30, Qt::blue));
  studio.picker.answers.push_back(
      PickedFile{.name = QStringLiteral("C:\\foto\\tigre.png"), .path = {}, .bytes = png});
  QTest::mouseClick(side->button(QStringLiteral("side_aggiungi_immagine")), Qt::LeftButton);
  ASSERT_TRUE(studio.settle([&] { return images() == before + 1; }));
  const auto items = studio.container->read(unifiedReferenceProvider).items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].fileName, QStringLiteral("tigre.png"));
  EXPECT_TRUE(items[0].id.startsWith(QStringLiteral("ref_")));
}

TEST(UnifiedCanvasWorkspaceShell, TheOnBodyStencilCommandOpensThePopupAfterTheFrame) {
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  const auto bridge = studio.container->read(designScreenBridgeProvider);
  ASSERT_TRUE(bridge->openStencilToolOnBody);
  const auto open = [] { return ManicoPopupSpostabile::apertoPer(QStringLiteral("stencil")) != nullptr; };
  bridge->openStencilToolOnBody();
  EXPECT_FALSE(open()) << "not before the frame";
  studio.frames.pumpFrame();
  EXPECT_TRUE(open());
  bridge->openStencilToolOnBody();
  studio.frames.pumpFrame();
  EXPECT_TRUE(open()) << "it always opens";
  ManicoPopupSpostabile::chiudiTutti();
}

}  // namespace
}  // namespace orv::ui
