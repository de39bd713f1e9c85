#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"

#include <gtest/gtest.h>

#include <QGraphicsProxyWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/bridge/selection_rail_anchor.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_button.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/tool_panel_widget.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/scala_che_misura.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr double kPi = std::numbers::pi;

ViewMatrix viewOf(double zoom, double angle, QPointF shift) {
  ViewMatrix m = identityViewMatrix();
  m[0] = zoom * std::cos(angle);
  m[1] = zoom * std::sin(angle);
  m[4] = -zoom * std::sin(angle);
  m[5] = zoom * std::cos(angle);
  m[12] = shift.x();
  m[13] = shift.y();
  return m;
}

double angleOf(const QTransform& t) {
  return std::atan2(t.m12(), t.m11());
}
double scaleOf(const QTransform& t) {
  return std::hypot(t.m11(), t.m12());
}

struct OverlayTest : ::testing::Test, testing::ToolbarFixture {
  ManualFrameScheduler frames;
  QWidget* canvasBox = new QWidget(&window);
  std::unique_ptr<CanvasWidgetOverlay> overlay;
  bool compact = false;
  const QPointF boxAt{100, 50};

  OverlayTest() {
    canvasBox->setGeometry(QRect(boxAt.toPoint(), QSize(800, 600)));
    const auto b = bridge();
    b->viewportController = std::make_shared<ValueNotifier<ViewMatrix>>(identityViewMatrix());
    b->canvasKey = std::make_shared<WidgetKey>();
    b->canvasKey->attach(canvasBox);
  }
  void make() {
    overlay = std::make_unique<CanvasWidgetOverlay>(
        CanvasWidgetOverlay::Services{container, frames, timers, haptics, [this] { return compact; }},
        &window);
    overlay->setGeometry(window.rect());
    show();
    overlay->rebuild();
  }
  void view(double zoom, double angle = 0, QPointF shift = {}) {
    bridge()->viewportController->setValue(viewOf(zoom, angle, shift));
  }
  void floatingSheet(int index, QPointF origin, QSizeF size) {
    bridge()->floatingSheetOrigins[index] = origin;
    bridge()->floatingSheetSizes[index] = size;
  }
  QPointF at(const char* key) {
    QGraphicsProxyWidget* proxy = overlay->placed(QString::fromLatin1(key));
    return proxy ? proxy->pos() : QPointF(-1e9, -1e9);
  }
  // The overlay point where a child widget's centre is drawn.
  QPoint drawnCentre(QWidget* child) {
    return puntoNellaScena(*overlay, *child, QPointF(child->rect().center())).value_or(QPointF()).toPoint();
  }
};

TEST_F(OverlayTest, FloatingSheetPanelsFollowPanZoomAndRotationWithoutNewWidgets) {
  floatingSheet(0, {1000, 200}, {300, 400});
  make();
  EXPECT_EQ(at("lp_float_0"), boxAt + QPointF(1000 - 196, 200));
  EXPECT_EQ(at("tp_float_0"), boxAt + QPointF(1000 + 300 + 14, 200));
  const int built = overlay->controlsBuilt();

  view(2, kPi / 6, {-1500, 40});
  const ViewMatrix m = bridge()->viewportController->value();
  const auto screen = [&](QPointF p) {
    return boxAt + QPointF(m[0] * p.x() + m[4] * p.y() + m[12], m[1] * p.x() + m[5] * p.y() + m[13]);
  };
  const QPointF layerPanel = at("lp_float_0");
  EXPECT_NEAR(layerPanel.x(), screen({804, 200}).x(), 1e-6);
  EXPECT_NEAR(layerPanel.y(), screen({804, 200}).y(), 1e-6);
  const QTransform t = overlay->placed(QStringLiteral("tp_float_0"))->transform();
  EXPECT_NEAR(angleOf(t), kPi / 6, 1e-9);
  EXPECT_NEAR(scaleOf(t), 2, 1e-9);
  EXPECT_EQ(overlay->controlsBuilt(), built);

  // A sheet without an origin gets no panels; a sheet that goes takes its panels along.
  bridge()->floatingSheetSizes[1] = {100, 100};
  bridge()->floatingSheetOrigins.erase(0);
  publish();
  EXPECT_EQ(overlay->placed(QStringLiteral("lp_float_0")), nullptr);
  EXPECT_EQ(overlay->placed(QStringLiteral("lp_float_1")), nullptr);
}

TEST_F(OverlayTest, PanelsOfASheetThatWentDoNotOutliveTheOverlay) {
  // Taken off, a sheet's panels wait for the event loop to be deleted; an overlay closed
  // before it turns takes them along, as they read its container.
  floatingSheet(0, {400, 100}, {300, 300});
  make();
  const QPointer<QGraphicsProxyWidget> layers = overlay->placed(QStringLiteral("lp_float_0"));
  const QPointer<QGraphicsProxyWidget> tools = overlay->placed(QStringLiteral("tp_float_0"));
  ASSERT_TRUE(layers && tools);
  bridge()->floatingSheetOrigins.erase(0);
  publish();
  ASSERT_EQ(overlay->placed(QStringLiteral("lp_float_0")), nullptr);
  EXPECT_TRUE(layers && tools) << "deleted later, not under the call that took them off";
  overlay.reset();
  EXPECT_TRUE(layers.isNull());
  EXPECT_TRUE(tools.isNull());
}

TEST_F(OverlayTest, APressOnAFloatingSheetsLayerPanelIsTheChromesUntilItIsLetGo) {
  floatingSheet(0, {400, 100}, {300, 300});
  make();
  QGraphicsProxyWidget* proxy = overlay->placed(QStringLiteral("lp_float_0"));
  ASSERT_NE(proxy, nullptr);
  const QPoint where = proxy->mapToScene(proxy->boundingRect().center()).toPoint();
  QTest::mousePress(overlay->viewport(), Qt::LeftButton, {}, where);
  EXPECT_EQ(bridge()->chromePointers.size(), 1u) << "the overlay and the panel name the press alike";
  QTest::mouseRelease(overlay->viewport(), Qt::LeftButton, {}, where);
  EXPECT_TRUE(bridge()->chromePointers.empty());
}

TEST_F(OverlayTest, TheEditorPanelStandsBesideTheEditorZoneUnlessTheLayoutIsCompact) {
  bridge()->activeCanvasSize = {400, 560};
  make();
  const QPointF zone = WorkspaceSectionNotifier::zoneOrigin(WorkspaceMegaSection::editor);
  view(1, 0, -zone);
  EXPECT_EQ(at("tp_editor"), boxAt + QPointF(400 + 14, 0));
  // The panel grows (its paper card shows the export choice): the mask grows with it, or
  // the new rows would be cut off.
  QGraphicsProxyWidget* panel = overlay->placed(QStringLiteral("tp_editor"));
  ASSERT_NE(panel, nullptr);
  const QRectF before = panel->sceneBoundingRect();
  const QPoint below = QPointF(before.center().x(), before.bottom() + 30).toPoint();
  EXPECT_FALSE(overlay->mask().contains(below));
  panel->widget()->setFixedHeight(static_cast<int>(before.height()) + 60);
  QCoreApplication::processEvents();
  EXPECT_TRUE(overlay->mask().contains(below));
  frames.pumpFrame();
  // The sheet's corner, by which the wait pill stands, in the window's coordinates.
  ASSERT_TRUE(bridge()->aiWaitPillPosition->value());
  EXPECT_EQ(*bridge()->aiWaitPillPosition->value(),
            QPointF(overlay->viewport()->mapTo(overlay->window(), (boxAt + QPointF(400, 0)).toPoint())));

  floatingSheet(0, zone + QPointF(600, 0), {100, 100});
  compact = true;
  publish();
  EXPECT_EQ(overlay->placed(QStringLiteral("tp_editor")), nullptr);
  EXPECT_NE(overlay->placed(QStringLiteral("lp_float_0")), nullptr);
}

// An A3 sheet prints on two A4 sheets: the paper card shows its export choice under the
// chips, and the panel over the canvas grows to show the whole choice.
TEST_F(OverlayTest, TheEditorPanelShowsAllOfTheExportChoiceOfALargerSheet) {
  bridge()->activeCanvasSize = {400, 560};
  make();
  view(1, 0, -WorkspaceSectionNotifier::zoneOrigin(WorkspaceMegaSection::editor));
  QGraphicsProxyWidget* panel = overlay->placed(QStringLiteral("tp_editor"));
  ASSERT_NE(panel, nullptr);
  bridge()->editorZonePaper = QStringLiteral("A3");
  bridge()->editorZonePages = 2;
  publish();
  QWidget* choice = nullptr;
  const auto whole = [&] {
    choice = panel->widget()->findChild<QWidget*>(QStringLiteral("esporta-come-A3"));
    if (!choice || !choice->isVisible()) return false;
    const QRect in(choice->mapTo(panel->widget(), QPoint(0, 0)), choice->size());
    return panel->widget()->rect().contains(in) && in.height() >= choice->sizeHint().height();
  };
  const auto drawnWhole = [&] {
    return whole() && panel->size().toSize() == panel->widget()->size() &&
           overlay->mask().contains(drawnCentre(choice));
  };
  for (int i = 0; i < 100 && !drawnWhole(); ++i) QTest::qWait(5);
  ASSERT_NE(choice, nullptr);
  EXPECT_TRUE(whole()) << "the choice ends at "
                       << choice->mapTo(panel->widget(), QPoint(0, choice->height())).y() << " of "
                       << panel->widget()->height() << ", " << choice->height() << " tall of "
                       << choice->sizeHint().height();
  const QPoint drawn = drawnCentre(choice);
  EXPECT_TRUE(overlay->mask().contains(drawn)) << "the overlay's mask cuts it off at " << drawn.y();
  EXPECT_EQ(panel->size().toSize(), panel->widget()->size()) << "the proxy keeps the panel's size";
}

TEST_F(OverlayTest, NoViewOrNoCanvasBoxShowsNothingAndLetsPointersThrough) {
  floatingSheet(0, {0, 0}, {100, 100});
  bridge()->canvasKey->attach(nullptr);
  make();
  EXPECT_EQ(overlay->placed(QStringLiteral("lp_float_0")), nullptr);
  EXPECT_TRUE(overlay->hitRegion().isEmpty());
  EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_FALSE(overlay->sceneToScreen({0, 0}));

  bridge()->canvasKey->attach(canvasBox);
  bridge()->viewportController->setValue(viewOf(0, 0, {}));
  EXPECT_FALSE(overlay->screenToScene({10, 10}));
  view(2, 0, {30, 0});
  const std::optional<QPointF> back = overlay->screenToScene(boxAt + QPointF(50, 20));
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x(), 10, 1e-9);
  EXPECT_NEAR(back->y(), 10, 1e-9);
}

// Another tool's view laid over the selection image: it stands on the turned image, turns
// with canvas and image, is made once for a size, and takes taps only while switched on.
TEST_F(OverlayTest, TheViewOverTheSelectionTurnsWithTheImageAndTakesTapsOnlyWhenSwitchedOn) {
  make();
  view(2, kPi / 6, {300, 40});
  const auto b = bridge();
  b->selectionImageRect = QRectF(100, 100, 60, 40);
  b->selectionImageRotation = kPi / 12;
  publish();
  int made = 0;
  int taps = 0;
  std::vector<QSizeF> sizes;
  b->vistaSopraSelezione->setValue(
      std::make_shared<const DesignScreenBridge::VistaSopraSelezione>([&](QSizeF size) -> QWidget* {
        ++made;
        sizes.push_back(size);
        auto* button = new QPushButton;
        QObject::connect(button, &QPushButton::clicked, [&] { ++taps; });
        return button;
      }));
  QGraphicsProxyWidget* proxy = overlay->placed(QStringLiteral("sopra-selezione"));
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(sizes, std::vector<QSizeF>{QSizeF(60, 40)});
  const ViewMatrix m = b->viewportController->value();
  const QPointF corner = ruotaAttorno({100, 100}, {130, 120}, kPi / 12);
  const QPointF screen = boxAt + QPointF(m[0] * corner.x() + m[4] * corner.y() + m[12],
                                         m[1] * corner.x() + m[5] * corner.y() + m[13]);
  EXPECT_NEAR(proxy->pos().x(), screen.x(), 1e-6);
  EXPECT_NEAR(proxy->pos().y(), screen.y(), 1e-6);
  EXPECT_NEAR(angleOf(proxy->transform()), kPi / 6 + kPi / 12, 1e-9);
  EXPECT_NEAR(scaleOf(proxy->transform()), 2, 1e-9);

  const QPoint centre = proxy->mapToScene(proxy->boundingRect().center()).toPoint();
  EXPECT_FALSE(overlay->hitRegion().contains(centre)) << "the canvas under it takes the pointer";
  // The overlay's mask, which lets those pointers through, would hide it too: it is drawn by
  // a view of its own under the overlay, which takes no pointer.
  auto* drawnOnly = window.findChild<QGraphicsView*>(QStringLiteral("canvas-widget-overlay-disegni"));
  ASSERT_NE(drawnOnly, nullptr);
  EXPECT_EQ(proxy->scene(), drawnOnly->scene());
  EXPECT_TRUE(drawnOnly->isVisible());
  EXPECT_TRUE(drawnOnly->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(drawnOnly->geometry(), overlay->geometry());
  QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, centre);
  EXPECT_EQ(taps, 0);
  b->vistaSopraSelezioneAttiva->setValue(true);
  EXPECT_EQ(proxy->scene(), overlay->scene()) << "switched on it takes the overlay's taps";
  EXPECT_TRUE(overlay->hitRegion().contains(centre));
  QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, centre);
  EXPECT_EQ(taps, 1);

  // Pans and publications move it; only a new size makes it again.
  view(1, 0, {10, 10});
  publish();
  EXPECT_EQ(made, 1);
  b->selectionImageRect = QRectF(100, 100, 80, 40);
  publish();
  EXPECT_EQ(made, 2);
  b->selectionImageRect.reset();
  publish();
  EXPECT_EQ(overlay->placed(QStringLiteral("sopra-selezione")), nullptr);
}

struct OverlayRailTest : OverlayTest {
  // How the rail's top edge is drawn on the overlay: its angle and its scale.
  QLineF drawnTop() {
    const QPointF from = puntoNellaScena(*overlay, *overlay->rail(), {0, 0}).value_or(QPointF());
    return QLineF(from, puntoNellaScena(*overlay, *overlay->rail(), {100, 0}).value_or(QPointF()));
  }
  double drawnAngle() { return std::atan2(drawnTop().dy(), drawnTop().dx()); }
  double drawnScale() { return drawnTop().length() / 100; }
  void select(UnifiedSelectionBridgeKind kind, QPointF anchor, double angle = 0) {
    const auto b = bridge();
    b->selectionKind = kind;
    b->railSceneAnchor = anchor;
    b->railAngle = angle;
    b->railHeight = 400;
    b->duplicateSelection = [this] { calls << QStringLiteral("duplicate"); };
    publish();
  }
};

TEST_F(OverlayRailTest, TheRailTurnsWithCanvasAndSelectionButKeepsItsSize) {
  make();
  select(UnifiedSelectionBridgeKind::layer, {300, 300}, kPi / 12);
  frames.pumpFrame();
  ASSERT_NE(overlay->rail(), nullptr);
  const double scaleAtOne = drawnScale();
  view(0.5, kPi / 6);
  EXPECT_NEAR(drawnAngle(), kPi / 4, 1e-6);
  // At zoom 0.5 the selection is 180 px high: the rail stays at its least height.
  EXPECT_NEAR(drawnScale(), overlay->rail()->scale(), 1e-6);
  EXPECT_GE(drawnScale(), 0.75);
  EXPECT_EQ(overlay->placed(QStringLiteral("rail"))->size().toSize(),
            QSize(qRound(overlay->rail()->width() * overlay->rail()->scale()),
                  qRound(overlay->rail()->height() * overlay->rail()->scale())))
      << "the rail's place is its scaled size";
  view(3, kPi / 6);
  EXPECT_NEAR(drawnAngle(), kPi / 4, 1e-6);
  EXPECT_GT(scaleAtOne, 0);

  // A contour that has no anchor shows no rail.
  bridge()->selectionKind = UnifiedSelectionBridgeKind::contour;
  bridge()->railSceneAnchor.reset();
  publish();
  EXPECT_EQ(overlay->rail(), nullptr);
}

TEST_F(OverlayRailTest, ATapOnTheTurnedRailReachesItsButtonAndItsPointerIsTheChromes) {
  make();
  view(1, kPi / 6, {200, 0});
  select(UnifiedSelectionBridgeKind::layer, {300, 300});
  frames.pumpFrame();
  QGraphicsProxyWidget* proxy = overlay->placed(QStringLiteral("rail"));
  ASSERT_NE(proxy, nullptr);
  SelectionRailButton* duplicate = overlay->rail()->button(QStringLiteral("rail-duplica"));
  ASSERT_NE(duplicate, nullptr);
  const QPoint where = drawnCentre(duplicate);
  EXPECT_TRUE(overlay->hitRegion().contains(where));
  QTest::mousePress(overlay->viewport(), Qt::LeftButton, {}, where);
  EXPECT_FALSE(bridge()->chromePointers.empty());
  QTest::mouseRelease(overlay->viewport(), Qt::LeftButton, {}, where);
  EXPECT_TRUE(bridge()->chromePointers.empty());
  EXPECT_EQ(calls, QStringList{"duplicate"});
  // Where nothing is drawn the canvas below takes the pointer.
  EXPECT_FALSE(overlay->hitRegion().contains(QPoint(5, 690)));
}

// The card the rail opens beside itself grows the rail's place: it is drawn and takes taps.
TEST_F(OverlayRailTest, TheTransformCardOpenedFromTheRailIsDrawnWithinItsPlace) {
  make();
  select(UnifiedSelectionBridgeKind::layer, {300, 300});
  frames.pumpFrame();
  SelectionRailButton* transform = overlay->rail()->button(QStringLiteral("rail-trasforma"));
  ASSERT_NE(transform, nullptr);
  const QSizeF closed = overlay->placed(QStringLiteral("rail"))->size();
  const QPoint where = drawnCentre(transform);
  QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, where);
  frames.pumpFrame();
  QCoreApplication::processEvents();
  TrasformaScheda* card = overlay->rail()->transformCard();
  ASSERT_NE(card, nullptr);
  const QSizeF open = overlay->placed(QStringLiteral("rail"))->size();
  EXPECT_GT(open.width(), closed.width() + 100);
  const QPoint cardCentre = drawnCentre(card);
  EXPECT_TRUE(overlay->hitRegion().contains(cardCentre)) << "the card is within the rail's place";
  EXPECT_EQ(overlay->placed(QStringLiteral("rail"))->widget()->size(), open.toSize());
  EXPECT_EQ(overlay->rail()->graphicsProxyWidget()->size().toSize(), overlay->rail()->size())
      << "inside its scaling the rail's place grew with it";
}

// The window sends a click where the platform puts it, so the rail's button is tapped
// through whatever lies over the overlay's view: the layer of a text's line, with no line
// or with one whose handles are elsewhere.
TEST_F(OverlayRailTest, AClickThroughTheWindowTapsTheRailWithOrWithoutATextLine) {
  make();
  select(UnifiedSelectionBridgeKind::layer, {300, 300});
  frames.pumpFrame();
  const auto clickDuplicate = [&] {
    QGraphicsProxyWidget* proxy = overlay->placed(QStringLiteral("rail"));
    SelectionRailButton* duplicate = overlay->rail()->button(QStringLiteral("rail-duplica"));
    if (!proxy || !duplicate) return false;
    const QPoint where = overlay->viewport()->mapTo(&window, drawnCentre(duplicate));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, where);
    return true;
  };
  ASSERT_TRUE(clickDuplicate());
  EXPECT_EQ(calls, QStringList{"duplicate"}) << "no text edited";

  auto text = std::make_shared<TextElement>();
  text->mode = TextElementMode::line;
  for (int i = 0; i < 8; ++i) text->linePoints.emplace_back(600 + i * 20, 600);
  bridge()->editingText = text;
  publish();
  frames.pumpFrame();
  ASSERT_TRUE(clickDuplicate());
  EXPECT_EQ(calls, (QStringList{"duplicate", "duplicate"})) << "a text's line elsewhere";
  EXPECT_TRUE(bridge()->chromePointers.empty());
}

TEST_F(OverlayRailTest, TheRailsReportsReachTheProvidersAndPlaceIt) {
  make();
  select(UnifiedSelectionBridgeKind::image, {300, 300});
  EXPECT_FALSE(container.read(railAltezzaNaturaleProvider));
  frames.pumpFrame();
  // Duplicate, transform and new layer: the editor offers no stencil, edit or delete here.
  EXPECT_EQ(container.read(railAltezzaNaturaleProvider), std::optional<double>(3 * 76 + 20));
  bridge()->photoPanelOpen = true;
  publish();
  EXPECT_EQ(overlay->rail(), nullptr);
}

TEST(ToolPanels, TheEditorPanelsActionsAndTheirLabels) {
  const std::shared_ptr<const S> before = S::current();
  S::makeCurrent(std::make_shared<S>(
      QStringLiteral("en"),
      Json{{"workspace", {{"export_sheets_one", "One sheet"}, {"export_sheets_many", "{count} sheets"}}}},
      std::vector<Json>{}));
  EXPECT_EQ(sheetTilesLabel(1), QStringLiteral("One sheet"));
  EXPECT_EQ(sheetTilesLabel(4), QStringLiteral("4 sheets"));
  S::makeCurrent(before);

  testing::ToolbarFixture f;
  const auto b = f.bridge();
  QStringList calls;
  b->openShareDialog = [&](WorkspaceMegaSection) { calls << QStringLiteral("share"); };
  NoHaptics haptics;
  ToolPanelWidget panel(f.container, haptics);
  panel.show();
  // The card keeps the panel's width, so its labels are not cut short.
  EXPECT_EQ(panel.width(), kToolPanelWidth);
  EXPECT_EQ(panel.card()->width(), kToolPanelWidth);
  const auto& buttons = panel.card()->buttons();
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_FALSE(buttons[1]->enabled()) << "no save without the editor's";
  // The editor publishes its save after the panel was made.
  int saves = 0;
  b->saveToPortfolio = [&] { ++saves; };
  const auto published = f.container.notifier(designScreenBridgeProvider);
  published->republish(published->state());
  ASSERT_TRUE(buttons[1]->enabled());
  testing::ToolbarFixture::tap(buttons[1]);
  EXPECT_EQ(saves, 1);
  testing::ToolbarFixture::tap(buttons[2]);
  EXPECT_EQ(calls, QStringList{"share"});
  ASSERT_TRUE(b->shareAnchorRect);
  EXPECT_EQ(b->shareAnchorRect->size(), QSizeF(buttons[2]->size()));

  b->setEsportaInA4(WorkspaceMegaSection::stencil, true);
  b->setEsportaInA4(WorkspaceMegaSection::portfolio, false);
  EXPECT_FALSE(b->esportaInA4Stencil);
  EXPECT_FALSE(b->esportaInA4Editor);
}

TEST(ToolPanels, AFloatingSheetOffersMovingItsActiveLayerOnlyWithTwoLayers) {
  testing::ToolbarFixture f;
  const auto b = f.bridge();
  std::vector<QString> moved;
  b->moveFloatingSheetToMother = [&](int, std::optional<QString> id) { moved.push_back(id.value_or("all")); };
  LayerInfo one;
  one.id = QStringLiteral("a");
  b->floatingSheetLayers[2] = {one};
  FloatingSheetToolPanel panel(f.container, 2);
  panel.show();
  EXPECT_EQ(panel.card()->buttons().size(), 2u);
  EXPECT_EQ(panel.card()->width(), kToolPanelWidth);
  LayerInfo two;
  two.id = QStringLiteral("b");
  b->floatingSheetLayers[2].push_back(two);
  panel.refresh();
  ASSERT_EQ(panel.card()->buttons().size(), 3u);
  EXPECT_EQ(panel.card()->width(), kToolPanelWidth) << "the new card too";
  testing::ToolbarFixture::tap(panel.card()->buttons()[2]);
  testing::ToolbarFixture::tap(panel.card()->buttons()[1]);
  EXPECT_EQ(moved, (std::vector<QString>{"a", "all"}));
}

}  // namespace
}  // namespace orv::ui
