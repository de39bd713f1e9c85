#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_left_toolbar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "orv_canvas_ui/src/features/design/workspace/kit/spiegazione_al_tocco_lungo.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/livelli_dalla_barra.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_drag_handle.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"

namespace orv::ui {
namespace {

struct LeftToolbarTest : ::testing::Test, testing::ToolbarFixture {
  QStringList modes;
  std::vector<WorkspaceMegaSection> sections;
  UnifiedLeftToolbar* bar = nullptr;

  LeftToolbarTest() {
    registerEditor();
    bar = new UnifiedLeftToolbar(services(),
                                 {.onSelectMode = [this](const QString& mode) { modes << mode; },
                                  .onSection = [this](WorkspaceMegaSection s) { sections.push_back(s); }},
                                 &window);
    bar->setGeometry(window.rect());
    show();
  }
  ToolbarButton* b(const char* name) { return bar->button(QString::fromLatin1(name)); }
  void tapButton(const char* name) { tap(b(name)); }
};

TEST_F(LeftToolbarTest, EightRowsFromTheBaseTopAndTheHandleKeepsTheTopReachable) {
  EXPECT_EQ(bar->top(), 48);
  EXPECT_EQ(b("barra_pennello")->mapTo(bar, QPoint(0, 0)), QPoint(0, 48 + 2 * 41));
  EXPECT_EQ(b("barra_sezioni")->mapTo(bar, QPoint(0, 0)), QPoint(0, 48 + 7 * 41));
  struct Case {
    double dy, top;
  } const cases[] = {{-500, 8}, {100, 108}, {5000, 700 - 120}};
  for (const Case& c : cases) {
    bar->_onDrag(c.dy);
    EXPECT_EQ(bar->top(), c.top) << c.dy;
  }
  // A double tap on the handle puts the bar back.
  QTest::mouseDClick(bar->findChild<ToolbarDragHandle*>(), Qt::LeftButton);
  EXPECT_EQ(bar->top(), 48);
}

TEST_F(LeftToolbarTest, TheAiBadgeCountsReadyResultsAndTheRingOnlyRunsWithoutThem) {
  struct Case {
    int ready;
    bool running;
    QString badge;
    bool ring;
  } const cases[] = {{0, false, "", false},  {0, true, "", true},      {3, true, "3", false},
                     {9, false, "9", false}, {10, false, "9+", false}, {14, true, "9+", false}};
  for (const Case& c : cases) {
    const auto br = bridge();
    br->personalReadyItems.assign(std::size_t(c.ready / 2), AiJobBridgeItem{});
    br->stencilReadyItems.assign(std::size_t(c.ready - c.ready / 2), StencilReadyBridgeItem{});
    br->projectRunningJobs.assign(c.running ? 1 : 0, AiJobBridgeItem{});
    publish();
    EXPECT_EQ(b("barra_ai")->badge(), c.badge) << c.ready;
    EXPECT_EQ(b("barra_ai")->busyRing(), c.ring) << c.ready;
  }
}

TEST_F(LeftToolbarTest, AFailedOrLostJobTurnsNoRingAndItsRowSaysItFailed) {
  const auto br = bridge();
  const auto job = [](const char* label, int progress, AiBarStatoTessera tile) {
    AiJobBridgeItem item;
    item.label = QString::fromLatin1(label);
    item.progress = progress;
    item.tile = tile;
    return item;
  };
  br->projectRunningJobs = {job("Genera", 100, AiBarStatoTessera::fallito)};
  StencilJobBridgeItem stencil;
  stencil.label = QStringLiteral("Stencil");
  stencil.progress = 40;
  stencil.tile = AiBarStatoTessera::sospeso;
  br->stencilRunningJobs = {stencil};
  publish();
  EXPECT_FALSE(b("barra_ai")->busyRing());
  tapButton("barra_ai");
  QStringList states;
  for (const QWidget* tile : bar->expandCard()->findChildren<QWidget*>())
    if (tile->property("stato").isValid()) states << tile->property("stato").toString();
  EXPECT_EQ(states, (QStringList{S::current()->t("design.ai_job_fallito_breve"),
                                 S::current()->t("design.ai_job_sospeso_breve")}))
      << "the gateway's footer holds a tile per job";
  br->personalRunningJobs = {job("Genera", 10, AiBarStatoTessera::inCorso)};
  publish();
  EXPECT_TRUE(b("barra_ai")->busyRing());
}

TEST_F(LeftToolbarTest, BrushFirstTapSelectsSecondTapWithinTheWindowOpensThePopup) {
  tapButton("barra_pennello");
  EXPECT_EQ(calls, QStringList{"selectCraftTool:brush"});
  EXPECT_TRUE(b("barra_pennello")->highlighted());
  timers.advance(200'000);
  tapButton("barra_pennello");
  EXPECT_EQ(calls, (QStringList{"selectCraftTool:brush", "toggleBrushPopup"}));
  // On the active brush every tap is a second tap.
  timers.advance(1'000'000);
  tapButton("barra_pennello");
  EXPECT_EQ(calls.last(), QStringLiteral("toggleBrushPopup"));
}

TEST_F(LeftToolbarTest, EraserOpensItsPopupOnTheSecondTapOrOnceActive) {
  tapButton("barra_gomma");
  EXPECT_EQ(calls, QStringList{"selectCraftTool:eraser"});
  timers.advance(301'000);
  tapButton("barra_gomma");
  EXPECT_EQ(calls, (QStringList{"selectCraftTool:eraser", "selectCraftTool:eraser", "toggleEraserPopup"}));
}

TEST_F(LeftToolbarTest, TheFirstTapOfABrushOnAFreshInstallShowsItsHintOnce) {
  tapButton("barra_pennello");
  QWidget* hint = bar->brushHint().bubble();
  ASSERT_NE(hint, nullptr);
  const QPoint button = b("barra_pennello")->mapTo(&window, QPoint(0, 0));
  EXPECT_EQ(hint->pos(), button + QPoint(48, 0));
  // The second tap hides it and opens the popup.
  tapButton("barra_pennello");
  EXPECT_EQ(bar->brushHint().bubble(), nullptr);
  tool.tool = DrawTool::pan;
  publish();
  timers.advance(400'000);
  tapButton("barra_pennello");
  EXPECT_EQ(bar->brushHint().bubble(), nullptr);
}

TEST_F(LeftToolbarTest, DisposingTheBarRemovesTheHintAndCancelsEveryWindow) {
  tapButton("barra_pennello");
  tapButton("barra_simmetria_tasto");
  ASSERT_NE(bar->brushHint().bubble(), nullptr);
  QPointer<QWidget> hint = bar->brushHint().bubble();
  delete bar;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(hint.isNull());
  EXPECT_EQ(timers.pendingCount(), 0);
}

TEST_F(LeftToolbarTest, SelectEntersRectangleThenTogglesTheModePanel) {
  tapButton("barra_selezione");
  EXPECT_EQ(modes, QStringList{"rectangle"});
  EXPECT_EQ(bar->expanded(), _LeftExpandSlot::none);
  tool.tool = DrawTool::select;
  publish();
  tapButton("barra_selezione");
  EXPECT_EQ(bar->expanded(), _LeftExpandSlot::select);
  EXPECT_EQ(modes, QStringList{"rectangle"});
  tap(bar->expandCard()->findChild<ToolbarButton*>("mode-wand"));
  EXPECT_EQ(modes, (QStringList{"rectangle", "wand"}));
  EXPECT_EQ(bar->expanded(), _LeftExpandSlot::none);
}

TEST_F(LeftToolbarTest, SymmetryTapAppliesTheLastModeOrTurnsItOffAndTheDoubleTapOpensThePanel) {
  tapButton("barra_simmetria_tasto");
  EXPECT_EQ(modes, QStringList{"sym_v"});
  bridge()->symmetryHorizontal = true;
  publish();
  timers.advance(400'000);
  tapButton("barra_simmetria_tasto");
  EXPECT_EQ(calls.last(), QStringLiteral("clearSymmetry"));
  timers.advance(100'000);
  tapButton("barra_simmetria_tasto");
  EXPECT_EQ(bar->expanded(), _LeftExpandSlot::symmetry);
  // A chip remembers its mode for the next single tap; the panel stays open.
  tap(bar->expandCard()->findChild<ToolbarButton*>("mode-sym_both"));
  EXPECT_EQ(bar->lastSymmetryMode(), QStringLiteral("sym_both"));
  EXPECT_EQ(bar->expanded(), _LeftExpandSlot::symmetry);
  tap(bar->expandCard()->findChild<ToolbarButton*>("mode-sym_edit"));
  EXPECT_EQ(bar->lastSymmetryMode(), QStringLiteral("sym_both"));
}

TEST_F(LeftToolbarTest, TheAxisStepperShowsOnlyWithRadialSymmetryBeingEdited) {
  bar->_toggle(_LeftExpandSlot::symmetry);
  QWidget* stepper = bar->expandCard()->findChild<QWidget*>("sym-assi");
  ASSERT_NE(stepper, nullptr);
  struct Case {
    bool radial, edit, shown;
  } const cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  for (const Case& c : cases) {
    bridge()->symmetryRadial = c.radial;
    bridge()->symmetryEditMode = c.edit;
    bridge()->symmetryAxes = 6;
    publish();
    EXPECT_EQ(!stepper->isHidden(), c.shown) << c.radial << c.edit;
  }
  EXPECT_EQ(stepper->findChild<QLabel*>("sym-assi-valore")->text(), QStringLiteral("6"));
  tap(stepper->findChild<ToolbarButton*>("sym-assi-piu"));
  tap(stepper->findChild<ToolbarButton*>("sym-assi-meno"));
  EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{"stepSymmetryAxes:1", "stepSymmetryAxes:-1"}));
}

// The card slides open from the toolbar over 220 ms; another slot goes on from where the
// card stands, and a collapse takes the card away while the width runs back.
TEST_F(LeftToolbarTest, TheExpandCardSlidesOpenAndASwitchGoesOnFromWhereItStands) {
  bar->_toggle(_LeftExpandSlot::select);
  ASSERT_NE(bar->expandCard(), nullptr);
  EXPECT_TRUE(bar->expandCardShown().isEmpty());
  timers.advance(110'000);
  const int full = bar->expandCard()->width();
  const QRect half = bar->expandCardShown();
  EXPECT_EQ(half.topLeft(), QPoint(40 + 6, 48 + 164));
  EXPECT_GT(half.width(), full / 2) << "it slows towards the end";
  EXPECT_LT(half.width(), full);
  EXPECT_FALSE(bar->hitRegion().contains(QPoint(46 + full - 2, half.center().y())));
  const double before = bar->_widthFactor();
  bar->_toggle(_LeftExpandSlot::symmetry);
  EXPECT_DOUBLE_EQ(bar->_widthFactor(), before);
  EXPECT_EQ(bar->expandCardShown().top(), 48 + 205);
  timers.advance(220'000);
  EXPECT_EQ(bar->_widthFactor(), 1);
  EXPECT_EQ(bar->expandCardShown().width(), bar->expandCard()->width());

  bar->_collapse();
  EXPECT_EQ(bar->expandCard(), nullptr);
  EXPECT_TRUE(bar->expandCardShown().isEmpty());
  timers.advance(110'000);
  EXPECT_GT(bar->_widthFactor(), 0);
  timers.advance(130'000);
  EXPECT_EQ(bar->_widthFactor(), 0);
}

TEST_F(LeftToolbarTest, TheAiSlotTellsTheBridgeWhileItIsOpen) {
  tapButton("barra_ai");
  EXPECT_TRUE(bridge()->aiPanelOpen->value());
  EXPECT_NE(bar->expandCard(), nullptr);
  tapButton("barra_sezioni");
  EXPECT_FALSE(bridge()->aiPanelOpen->value());
  tap(bar->expandCard()->findChild<ToolbarButton*>("section-chip-zone_portfolio"));
  EXPECT_EQ(sections, std::vector<WorkspaceMegaSection>{WorkspaceMegaSection::portfolio});
  EXPECT_EQ(bar->expanded(), _LeftExpandSlot::none);
}

// Back and Escape close what the bar has open, newest first, before the workspace may
// leave the editor; what the bar shut itself no longer takes a back action.
TEST_F(LeftToolbarTest, BackClosesTheOpenCardAndTheStripNewestFirst) {
  const auto back = container.read(canvasBackControllerProvider);
  tapButton("barra_livelli");
  tapButton("barra_ai");
  tapButton("barra_sezioni");
  EXPECT_TRUE(back->handleBack());
  EXPECT_EQ(bar->expanded(), _LeftExpandSlot::none) << "a switched card is one entry";
  EXPECT_FALSE(bridge()->aiPanelOpen->value());
  EXPECT_TRUE(bar->layerStripShown());
  EXPECT_TRUE(back->handleBack());
  EXPECT_FALSE(bar->layerStripShown());
  EXPECT_FALSE(back->handleBack()) << "nothing of the bar is open";

  tapButton("barra_ai");
  tapButton("barra_ai");
  tapButton("barra_livelli");
  tapButton("barra_livelli");
  EXPECT_FALSE(back->handleBack()) << "shut by their buttons";
  tapButton("barra_ai");
  tapButton("barra_pennello");
  EXPECT_EQ(bar->expanded(), _LeftExpandSlot::none);
  EXPECT_FALSE(back->handleBack()) << "collapsed by a tool tap";

  tapButton("barra_ai");
  tapButton("barra_livelli");
  delete bar;
  bar = nullptr;
  EXPECT_FALSE(back->handleBack()) << "a bar taken away leaves no entry behind";
}

TEST_F(LeftToolbarTest, ABrushPuckIsPlacedOnlyAfterALongEnoughDragOfANamedBrush) {
  QList<QPointF> placed;
  bridge()->placeBrushPuckAtScreen = [&](QPointF at, const QString& id, quint32, const QString&) {
    placed << at;
    EXPECT_EQ(id, tool.brushId);
  };
  ToolbarButton* brush = b("barra_pennello");
  const QPoint origin = brush->mapTo(&window, QPoint(0, 0));
  const auto drag = [&](int dx) {
    QTest::mousePress(brush, Qt::LeftButton, {}, QPoint(10, 10));
    timers.advance(kToolbarDragDelayMicros);
    QTest::mouseMove(brush, QPoint(10 + dx, 10));
    QTest::mouseRelease(brush, Qt::LeftButton, {}, QPoint(10 + dx, 10));
  };
  drag(12);
  EXPECT_TRUE(placed.isEmpty());
  drag(60);
  ASSERT_EQ(placed.size(), 1);
  EXPECT_EQ(placed[0], QPointF(window.mapToGlobal(origin + QPoint(60 + 20, 20))));
  // A tool state without a brush id makes the button not draggable: a long press is a tap.
  tool.brushId.clear();
  publish();
  calls.clear();
  drag(0);
  EXPECT_EQ(placed.size(), 1);
  EXPECT_EQ(calls, QStringList{"selectCraftTool:brush"});
}

TEST_F(LeftToolbarTest, TheLayerStripHangsUnderTheBarAndItsFreeLayerButtonSwitchesTheTool) {
  tapButton("barra_livelli");
  auto* strip = static_cast<LivelliDallaBarra*>(bar->layerStrip());
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->y(), int(bar->top()) + 246);
  EXPECT_GE(strip->height(), LivelliDallaBarra::kMinHeight);
  tap(strip->findChild<QWidget*>("livelli_livello_libero"));
  EXPECT_EQ(calls.last(), QStringLiteral("enterLayerFrameDrawMode"));
  EXPECT_FALSE(bar->layerStripShown());
  tool.tool = DrawTool::layerFrame;
  publish();
  EXPECT_TRUE(b("barra_livelli")->highlighted());
  tapButton("barra_livelli");
  tap(bar->layerStrip()->findChild<QWidget*>("livelli_livello_libero"));
  EXPECT_EQ(calls.last(), QStringLiteral("selectCraftTool:pan"));
}

TEST_F(LeftToolbarTest, ShortScreensStillGiveTheStripItsMinimumHeight) {
  window.resize(1000, 420);
  bar->setGeometry(window.rect());
  tapButton("barra_livelli");
  EXPECT_EQ(bar->layerStrip()->maximumHeight(), LivelliDallaBarra::kMinHeight);
}

// More layers than the strip has room for scroll up and down beside the rows, whose eye
// buttons stay whole, and never sideways.
TEST_F(LeftToolbarTest, ALongLayerListScrollsOnlyUpAndDownWithItsRowsWhole) {
  for (int i = 0; i < 8; ++i) {
    LayerInfo row;
    row.id = QStringLiteral("l%1").arg(i);
    row.name = row.id;
    row.blendMode = QStringLiteral("normal");
    bridge()->layers.push_back(row);
  }
  publish();
  window.resize(1000, 520);
  bar->setGeometry(window.rect());
  tapButton("barra_livelli");
  auto* strip = static_cast<LivelliDallaBarra*>(bar->layerStrip());
  auto* scroll = strip->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  QCoreApplication::processEvents();
  ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << "the list is taller than the strip";
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_GE(scroll->viewport()->width(), scroll->widget()->sizeHint().width());
}

TEST_F(LeftToolbarTest, WithNoEditorTheButtonsCallNothing) {
  container.invalidate(designScreenBridgeProvider);
  calls.clear();
  for (const char* name : {"barra_pennello", "barra_gomma", "barra_simmetria_tasto"}) tapButton(name);
  EXPECT_TRUE(calls.isEmpty());
  // Without a veil the tool still reads the fallback: the pan tool.
  EXPECT_FALSE(b("barra_pennello")->highlighted());
}

}  // namespace
}  // namespace orv::ui
