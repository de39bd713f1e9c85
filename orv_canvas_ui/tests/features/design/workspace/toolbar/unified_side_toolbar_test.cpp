#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_side_toolbar.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"

namespace orv::ui {
namespace {

struct SideToolbarTest : ::testing::Test, testing::ToolbarFixture {
  UnifiedSideToolbar* bar = nullptr;
  bool editorSettings = false;

  SideToolbarTest() {
    ManicoPopupSpostabile::chiudiTutti();
    registerEditor();
    build();
    show();
  }
  ~SideToolbarTest() override { ManicoPopupSpostabile::chiudiTutti(); }
  void build() {
    bar = new UnifiedSideToolbar(services(),
                                 {.onAddImage = {},
                                  .onEditorSettings = [this] { editorSettings = !editorSettings; },
                                  .onGeneralSettings = {},
                                  .editorSettingsOpen = [this] { return editorSettings; },
                                  .generalSettingsOpen = {}},
                                 &window);
    bar->setGeometry(window.rect());
    bar->show();
  }
  ToolbarButton* b(const char* name) { return bar->button(QString::fromLatin1(name)); }
  bool open(const char* id) {
    return ManicoPopupSpostabile::aperti().value().contains(QString::fromLatin1(id));
  }
};

TEST_F(SideToolbarTest, FourteenRowsAtTheRightEdgeAndTheHandleKeepsTheTopReachable) {
  EXPECT_EQ(bar->top(), 54);
  EXPECT_EQ(b("side_colore")->mapTo(bar, QPoint(0, 0)), QPoint(1000 - 40, 54 + 41));
  EXPECT_EQ(b("side_impostazioni")->mapTo(bar, QPoint(0, 0)).y(), 54 + 13 * 41);
  struct Case {
    double dy, top;
  } const cases[] = {{-500, 8}, {100, 108}, {5000, 700 - 120}};
  for (const Case& c : cases) {
    bar->_onDrag(c.dy);
    EXPECT_EQ(bar->top(), c.top) << c.dy;
  }
}

TEST_F(SideToolbarTest, AButtonWithoutAnActionIsFadedAndInert) {
  ToolbarButton* addImage = b("side_aggiungi_immagine");
  EXPECT_FALSE(addImage->hasAction());
  tap(addImage);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_FALSE(b("barra-destra-fotocamera")->hasAction());
  bridge()->openStencilLiveCamera = [this] { calls << QStringLiteral("camera"); };
  publish();
  tap(b("barra-destra-fotocamera"));
  EXPECT_EQ(calls, QStringList{"camera"});
}

TEST_F(SideToolbarTest, TextTapWithoutTheTextToolSwitchesTheToolAndTheDoubleTapOpensItsSettings) {
  bridge()->toggleTextSettingsPopup = [this] { calls << QStringLiteral("textSettings"); };
  tap(b("side_testo"));
  EXPECT_EQ(calls, QStringList{"selectCraftTool:text"});
  EXPECT_TRUE(b("side_testo")->highlighted());
  timers.advance(100'000);
  tap(b("side_testo"));
  EXPECT_EQ(calls, (QStringList{"selectCraftTool:text", "selectCraftTool:text", "textSettings"}));
  timers.advance(400'000);
  tap(b("side_testo"));
  EXPECT_EQ(calls.last(), QStringLiteral("selectCraftTool:pan"));
}

TEST_F(SideToolbarTest, WithTheTextToolAnActiveTextClosesAndADoubleTapOpensAgain) {
  bridge()->apriStrumentoTesto = [this] { calls << QStringLiteral("open"); };
  bridge()->chiudiStrumentoTesto = [this] { calls << QStringLiteral("close"); };
  bridge()->textAddArmed = true;
  publish();
  tap(b("side_testo"));
  timers.advance(100'000);
  tap(b("side_testo"));
  EXPECT_EQ(calls, (QStringList{"close", "open"}));
}

TEST_F(SideToolbarTest, TheEstimateButtonTogglesItsPopupAndIsLitExactlyWhileItIsOpen) {
  tap(b("side_stima"));
  EXPECT_TRUE(open("stima"));
  EXPECT_TRUE(b("side_stima")->highlighted());
  tap(b("side_stima"));
  EXPECT_FALSE(open("stima"));
  EXPECT_FALSE(b("side_stima")->highlighted());
  tap(b("side_stima"));
  ManicoPopupSpostabile::apertoPer(QStringLiteral("stima"))->chiudi();
  EXPECT_FALSE(b("side_stima")->highlighted());
}

TEST_F(SideToolbarTest, DisposingTheBarClosesItsToolPopupsOnly) {
  tap(b("side_simulazione"));
  auto* other = new QWidget(&window);
  ManicoPopupSpostabile::apri(QStringLiteral("colore"), other);
  delete bar;
  EXPECT_FALSE(open("simulazione"));
  EXPECT_TRUE(open("colore"));
}

TEST_F(SideToolbarTest, ShapeAnalysisOpensItsPopupOnlyOnceTheEditorOpenedItAndClosingThePopupClosesIt) {
  tap(b("side_analizza_forme"));
  EXPECT_FALSE(open("analizza_forme"));
  // An editor that finds nothing selected leaves the analysis closed: no popup.
  bridge()->apriAnalizzaForme = [this] { calls << QStringLiteral("analysis"); };
  bridge()->buildAnalizzaFormeChromePanel = [](QWidget* parent) -> QWidget* { return new QWidget(parent); };
  tap(b("side_analizza_forme"));
  EXPECT_EQ(calls, QStringList{"analysis"});
  EXPECT_FALSE(open("analizza_forme"));
  const auto analysis = container.notifier(analizzaFormeProvider);
  bridge()->apriAnalizzaForme = [analysis] { analysis->apri(QStringLiteral("img")); };
  tap(b("side_analizza_forme"));
  EXPECT_TRUE(open("analizza_forme"));
  tap(b("side_analizza_forme"));
  EXPECT_FALSE(open("analizza_forme"));
  EXPECT_FALSE(analysis->state().aperto);
}

TEST_F(SideToolbarTest, TheColourButtonClearsPucksOnADoubleTapOnlyWhileThereAreSome) {
  bridge()->openColorDisc = [this] { calls << QStringLiteral("disc"); };
  bridge()->clearColorPucks = [this] { calls << QStringLiteral("clear"); };
  // Without pucks every tap opens the colour at once.
  tap(b("side_colore"));
  tap(b("side_colore"));
  EXPECT_EQ(calls, (QStringList{"disc", "disc"}));
  calls.clear();
  bridge()->colorPucks.push_back(InkColorPuckItem{});
  publish();
  // With pucks a second tap inside 300 ms makes a double tap, which only clears them; a lone
  // tap opens the colour once the window is over.
  struct Case {
    std::int64_t gapMicros;
    QStringList calls;
  } const cases[] = {{299'000, {"clear"}}, {301'000, {"disc", "disc"}}};
  for (const Case& c : cases) {
    calls.clear();
    tap(b("side_colore"));
    EXPECT_TRUE(calls.isEmpty()) << "a first tap waits for a second";
    timers.advance(c.gapMicros);
    tap(b("side_colore"));
    timers.advance(400'000);
    EXPECT_EQ(calls, c.calls) << c.gapMicros;
  }
}

// Held 220 ms the colour button drags a 36 px face under the pointer; the puck goes where
// the face's centre is let go on the screen, in the pen colour.
TEST_F(SideToolbarTest, TheColourButtonDragsAFaceOutAndDropsAPuckAtItsCentre) {
  std::optional<std::pair<QPointF, quint32>> dropped;
  bridge()->placeColorPuckAtScreen = [&](QPointF at, quint32 color) { dropped = {at, color}; };
  publish();
  ToolbarButton* button = b("side_colore");
  const QPoint grab(10, 12);
  QTest::mousePress(button, Qt::LeftButton, {}, grab);
  EXPECT_EQ(button->dragFace(), nullptr) << "no drag before the hold";
  timers.advance(220'000);
  ASSERT_TRUE(button->dragging());
  QWidget* face = button->dragFace();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->size(), QSize(36, 36));
  EXPECT_EQ(face->parentWidget(), button->window());
  EXPECT_EQ(face->pos(), button->mapTo(button->window(), QPoint(0, 0)));
  const QPoint to(-300, 150);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), button->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(button, &move);
  const QPoint topLeft = button->mapTo(button->window(), to) - grab;
  EXPECT_EQ(face->pos(), topLeft);
  QTest::mouseRelease(button, Qt::LeftButton, {}, to);
  EXPECT_EQ(button->dragFace(), nullptr);
  EXPECT_FALSE(button->dragging());
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->first, QPointF(button->window()->mapToGlobal(topLeft)) + QPointF(18, 18));
  EXPECT_EQ(dropped->second, bridge()->penColor());
}

TEST_F(SideToolbarTest, TheMeasurePanelFollowsTheRulerAndSticksToTheTopWhenScrolledAway) {
  struct Case {
    double scroll, available, top;
  } const cases[] = {{0, 600, 287}, {100, 600, 187}, {400, 600, 0}, {0, 300, 134}, {0, 100, 0}};
  for (const Case& c : cases) EXPECT_EQ(measurePanelTop(c.scroll, c.available), c.top) << c.scroll;
  std::optional<MeasureShapeMode> chosen;
  bridge()->setMeasureShapeMode = [&](MeasureShapeMode mode) { chosen = mode; };
  bridge()->measuresRulerActive = true;
  bridge()->measureShapeMode = MeasureShapeMode::curve;
  publish();
  ASSERT_NE(bar->measurePanel(), nullptr);
  timers.advance(220'000);
  EXPECT_EQ(bar->measurePanelShown().y(), 54 + 287);
  EXPECT_EQ(bar->measurePanelShown().right() + 1, 1000 - 40 - 6);
  EXPECT_TRUE(bar->measurePanel()->findChild<ToolbarButton*>("misura-curva")->highlighted());
  tap(bar->measurePanel()->findChild<ToolbarButton*>("misura-arco"));
  EXPECT_EQ(chosen, MeasureShapeMode::arc);
  bridge()->measuresRulerActive = false;
  publish();
  timers.advance(220'000);
  EXPECT_EQ(bar->measurePanel(), nullptr);
}

// The panel slides out from the toolbar over 220 ms as the ruler goes on, and back in as it
// goes off; a toolbar that comes while the ruler is on shows it open at once.
TEST_F(SideToolbarTest, TheMeasurePanelSlidesOpenAndShutWithTheRuler) {
  bridge()->measuresRulerActive = true;
  publish();
  ASSERT_NE(bar->measurePanel(), nullptr);
  const int full = bar->measurePanel()->width();
  EXPECT_TRUE(bar->measurePanelShown().isEmpty());
  timers.advance(110'000);
  const QRect half = bar->measurePanelShown();
  EXPECT_GT(half.width(), full / 2) << "it slows towards the end";
  EXPECT_LT(half.width(), full);
  EXPECT_EQ(half.right() + 1, 1000 - 40 - 6) << "it grows from the toolbar leftwards";
  EXPECT_FALSE(bar->hitRegion().contains(QPoint(1000 - 46 - full + 2, half.center().y())));
  timers.advance(110'000);
  EXPECT_EQ(bar->measurePanelShown().width(), full);

  bridge()->measuresRulerActive = false;
  publish();
  ASSERT_NE(bar->measurePanel(), nullptr) << "it slides shut before it goes";
  timers.advance(110'000);
  EXPECT_GT(bar->measurePanelShown().width(), 0);
  EXPECT_LT(bar->measurePanelShown().width(), full);
  timers.advance(130'000);
  EXPECT_EQ(bar->measurePanel(), nullptr);
  EXPECT_FALSE(bar->hitRegion().contains(QPoint(1000 - 46 - 5, 54 + 287 + 5)));

  bridge()->measuresRulerActive = true;
  publish();
  delete bar;
  build();
  EXPECT_EQ(bar->measurePanelShown().width(), full);
}

// Movable popups lie over the whole workspace: the measure panel opening beside the
// simulation popup, or a popup dragged onto it, must not leave the shapes hidden under it.
TEST_F(SideToolbarTest, TheMeasurePanelStepsOutOfTheWayOfAnOpenPopup) {
  bridge()->measuresRulerActive = true;
  publish();
  timers.advance(220'000);
  const QRect alone = bar->measurePanelShown();
  ASSERT_FALSE(alone.isEmpty());
  tap(b("side_simulazione"));
  ASSERT_TRUE(open("simulazione"));
  QWidget* popup = ManicoPopupSpostabile::apertoPer(QStringLiteral("simulazione"))->entry();
  ASSERT_EQ(popup->parentWidget(), &window);

  popup->move(alone.left() - 50, alone.bottom() - 10);
  QRect shown = bar->measurePanelShown();
  EXPECT_FALSE(shown.intersects(popup->geometry()));
  EXPECT_EQ(shown.right(), alone.right()) << "room above: it stays by its toolbar row";
  EXPECT_EQ(shown.bottom() + 1 + 6, popup->geometry().top());

  popup->setGeometry(alone.left() - 20, 0, 200, alone.bottom() + 20);
  shown = bar->measurePanelShown();
  EXPECT_FALSE(shown.intersects(popup->geometry()));
  EXPECT_EQ(shown.top(), alone.top()) << "no room above: it goes to the popup's left";
  EXPECT_EQ(shown.right() + 1 + 6, popup->geometry().left());

  ManicoPopupSpostabile::apertoPer(QStringLiteral("simulazione"))->chiudi();
  EXPECT_EQ(bar->measurePanelShown(), alone);

  const QRect bounds(0, 0, 1000, 700);
  const QRect panel(900, 300, 50, 150);
  EXPECT_EQ(measurePanelClearOf(panel, {}, bounds), panel);
  EXPECT_EQ(measurePanelClearOf(panel, {QRect(0, 100, 1000, 400)}, bounds), panel)
      << "a popup over the whole width with no room above it: nowhere better to go";
}

TEST_F(SideToolbarTest, TheSettingsButtonsRunTheWorkspaceTogglesAndShowItsState) {
  tap(b("side_impostazioni_editor"));
  bar->refresh();
  EXPECT_TRUE(b("side_impostazioni_editor")->highlighted());
  EXPECT_FALSE(b("side_impostazioni")->hasAction());
}

}  // namespace
}  // namespace orv::ui
