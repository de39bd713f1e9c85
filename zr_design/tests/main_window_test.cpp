#include "zr_design/src/main_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_voci.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_button.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/unified_selection_rail.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_left_toolbar.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_side_toolbar.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/src/widgets/scala_che_misura.h"
#include "orv_canvas_ui/tests/features/design/screen/qpdf_check.h"
#include "platform/src/url_launcher.h"
#include "zr_design/src/app_main.h"
#include "zr_design/src/auth_gate.h"
#include "zr_design/src/features/auth/canvas_login_screen.h"
#include "zr_design/src/zr_design_app.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"
#include "zr_design/tests/studio_fixture.h"

namespace zr {
namespace {

using orv::ui::CanvasStateAccessors;

using testing::waitUntil;

// The studio as it starts: the real start-up, then the main window over its container.
class MainWindowTest : public testing::StudioTest {
 protected:
  void TearDown() override {
    window.reset();
    testing::StudioTest::TearDown();
  }
  void open(std::optional<ApiDiSviluppo> api) {
    start(std::move(api));
    window = std::make_unique<MainWindow>(*container);
  }
  void open() { open(standinApi()); }
  // The gates lead to the workspace; its "new project" mounts the editor.
  // Waits as long as a loaded machine may need: the gates, the workspace and the editor.
  bool openNewProject() {
    QPushButton* button = nullptr;
    if (!QTest::qWaitFor(
            [&] {
              button = window->findChild<QPushButton*>(QStringLiteral("portfolio_nuovo_disegno"));
              return button != nullptr;
            },
            30000))
      return false;
    button->click();
    return QTest::qWaitFor([&] { return window->designScreen() != nullptr; }, 30000);
  }
  // The window shown with the editor of a new project, its canvas unveiled.
  bool openEditor();
  QString gateKey() const {
    StorageGate* gate = window->app()->authGate()->storageGate();
    return gate ? gate->key() : QString();
  }

  std::unique_ptr<MainWindow> window;
};

// The files the studio hands to their default application, kept instead of opened.
struct OpenedFiles {
  std::vector<QUrl> urls;
  OpenedFiles() {
    orv::UrlLauncher::setOpenerForTest([this](const QUrl& url) {
      urls.push_back(url);
      return true;
    });
  }
  ~OpenedFiles() { orv::UrlLauncher::setOpenerForTest(nullptr); }
};

struct Studio {
  MainWindow& window;

  orv::ui::DesignCanvasArea& area() { return window.designScreen()->canvasArea(); }
  QWidget* chrome(const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); }
  QRect inWindow(const QWidget& widget) { return {widget.mapTo(&window, QPoint()), widget.size()}; }
  // The active sheet where the view shows it, in window coordinates.
  QRectF sheetInWindow() {
    orv::ui::DesignScreenState& state = window.designScreen()->state();
    orv::ui::DesignScreenBridgeZones zones(state);
    const QPointF offset = area().mapTo(&window, QPoint());
    return {
        zones._sceneToCanvasViewport({0, 0}) + offset,
        zones._sceneToCanvasViewport(QPointF(state._sheetPaintSize.width(), state._sheetPaintSize.height())) +
            offset};
  }
  // A press on the window as the platform delivers it: the click gives the keyboard focus
  // to what takes it there.
  void click(QWidget& widget) {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      widget.mapTo(&window, widget.rect().center()));
  }
  // A press on a control of the selection rail, where the canvas's overlay scene draws it.
  bool clickOnRail(orv::ui::CanvasWidgetOverlay& overlay, QWidget& button) {
    const std::optional<QPointF> drawn =
        orv::ui::puntoNellaScena(overlay, button, QPointF(button.rect().center()));
    if (!drawn) return false;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      overlay.viewport()->mapTo(&window, overlay.mapFromScene(*drawn)));
    return true;
  }
  void ctrlS() { QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier); }
  QString notice() { return static_cast<orv::ui::PortaAvvisi*>(window.centralWidget())->testo(); }
  QList<orv::ui::CanvasDialogBarrier*> dialogs() {
    return window.findChildren<orv::ui::CanvasDialogBarrier*>();
  }
  // A mouse stroke across the sheet between two of its points.
  void draw(QPointF fromOnSheet, QPointF toOnSheet) {
    const QPoint from = onSheet(fromOnSheet);
    const QPoint to = onSheet(toOnSheet);
    QTest::mousePress(&area(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 24; ++i) QTest::mouseMove(&area(), from + (to - from) * i / 24, 5);
    QTest::mouseRelease(&area(), Qt::LeftButton, {}, to);
  }
  // Pixels of ink in the window's picture around a point of the sheet, once there are more
  // than `enough`: the committed stroke's layer is baked after a frame, which on a loaded
  // machine can take more than one turn of the event loop. Ink is a pixel well under the
  // paper's white: a needle's thin line seen in a small window is mid grey, the lighter the
  // farther apart a quick hand leaves its hits.
  int inkAround(QPointF sheetPoint, int enough = 3) {
    const QPoint middle = area().mapTo(&window, onSheet(sheetPoint));
    int ink = 0;
    waitUntil([&] {
      const QImage frame = window.grab().toImage();
      ink = 0;
      for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) ink += qGray(frame.pixel(middle + QPoint(dx, dy))) < 160;
      }
      return ink > enough;
    });
    return ink;
  }
  std::size_t strokes() {
    return (*CanvasStateAccessors(window.designScreen()->state())._layers())[0]->strokes.size();
  }
  QString strokeBrush() {
    const auto& strokes = (*CanvasStateAccessors(window.designScreen()->state())._layers())[0]->strokes;
    return strokes.empty() ? QString() : strokes.back()->brushId.value_or(QString());
  }
  bool veiled() { return window.designScreen()->canvasStackChrome().loadingVeil() != nullptr; }
  // An image on the first layer, selected as a tap selects it.
  std::shared_ptr<orv::ImageElement> placeSelected(QPointF position, QSizeF size, QImage pixels) {
    orv::ui::DesignScreenState& state = window.designScreen()->state();
    auto image = std::make_shared<orv::ImageElement>();
    image->position = position;
    image->size = size;
    image->image = std::move(pixels);
    orv::ui::DesignScreenCommandHost(state).mutate(
        [&] { (*CanvasStateAccessors(state)._layers())[0]->images.push_back(image); });
    orv::ui::DesignScreenImageHelpers(state)._selectImageState(image->id);
    orv::ui::DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
    return image;
  }
  QPoint onSheet(QPointF offset) {
    return orv::ui::DesignScreenBridgeZones(window.designScreen()->state())
        ._sceneToCanvasViewport(offset)
        .toPoint();
  }
};

bool MainWindowTest::openEditor() {
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get()) || !openNewProject()) return false;
  // The canvas is veiled until the editor's brushes are there, and the artist draws after;
  // on a loaded machine making the needle tips takes a while.
  if (!QTest::qWaitFor([&] { return !Studio{*window}.veiled(); }, 30000)) return false;
  QTest::qWait(50);
  return true;
}

QString rectText(QRectF r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

TEST_F(MainWindowTest, TitleSizeAndPlace) {
  open();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmora Design"));
  EXPECT_EQ(window->geometry(), QRect(10, 10, 1280, 720));
}

TEST_F(MainWindowTest, TheDeviceStartReachesTheEditorThroughTheGates) {
  open();
  EXPECT_EQ(gateKey(), "dispositivo");
  EXPECT_EQ(window->workspace(), nullptr) << "nothing is built before storage is resolved";
  EXPECT_TRUE(waitUntil([&] { return window->workspace() != nullptr; }));
  EXPECT_EQ(window->designScreen(), nullptr) << "the workspace opens on the portfolio";
  EXPECT_TRUE(openNewProject());
}

TEST_F(MainWindowTest, AStoredAccountOpensItsOwnLibrary) {
  server.addAccount("ada@inchiostro.it", "password1", "studio-ada", "dash-ada");
  orv::testing::waitTask(secure->write(QStringLiteral("orv_canvas_dash_token"), QStringLiteral("dash-ada")));
  ASSERT_TRUE(prefs->setString(QStringLiteral("orv_canvas_dash_studio_id"), QStringLiteral("studio-ada")));
  open();
  EXPECT_EQ(gateKey(), "account:studio-ada");
  EXPECT_TRUE(openNewProject());
}

TEST_F(MainWindowTest, AFirstStartOfflineShowsTheStorageErrorWithItsRetry) {
  open(unreachableApi());
  EXPECT_EQ(gateKey(), "dispositivo");
  EXPECT_TRUE(waitUntil(
      [&] { return window->findChild<QPushButton*>(QStringLiteral("storage_gate_riprova")) != nullptr; }));
  EXPECT_EQ(window->workspace(), nullptr);
}

TEST_F(MainWindowTest, ASecondStartWithoutTheBackEndOpensTheSameLibraryFromTheOwnersCache) {
  open();
  ASSERT_TRUE(waitUntil([&] { return window->workspace() != nullptr; }));
  const QString ns = orv::ui::PortfolioNamespace::current();
  window.reset();
  container.reset();
  orv::ui::CanvasStorageBootstrap::reset();
  server.clearRequests();

  open(unreachableApi());
  EXPECT_TRUE(waitUntil([&] { return window->workspace() != nullptr; })) << "not the offline card";
  EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("storage_gate_riprova")), nullptr);
  EXPECT_EQ(orv::ui::PortfolioNamespace::current(), ns);
  EXPECT_TRUE(server.requestsTo("GET", "/canvas/v1/identity").empty());
}

// A draft made while the back end answered is there when it no longer does: the second
// start finds the owner in its cache and lists the same draft, which opens with its stroke.
TEST_F(MainWindowTest, ASecondStartWithoutTheBackEndOpensTheFirstStartsDraft) {
  constexpr int kLimit = 30000;
  open();
  QString draftId;
  QString ns;
  {
    Studio studio{*window};
    ASSERT_TRUE(openEditor());
    ns = orv::ui::PortfolioNamespace::current();
    studio.draw({80, 200}, {320, 260});
    ASSERT_EQ(studio.strokes(), 1u);
    const QFuture<void> saved =
        orv::ui::DesignScreenDrafts(window->designScreen()->state())._flushDraftAutoSave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.isFinished(); }, kLimit));
    draftId = window->designScreen()->state()._draftId.value_or(QString());
    ASSERT_FALSE(draftId.isEmpty()) << "the autosave gave the project no draft";
  }
  window.reset();
  container.reset();
  orv::ui::CanvasStorageBootstrap::reset();
  server.clearRequests();

  open(unreachableApi());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->workspace() != nullptr; }, kLimit))
      << "not the offline card";
  EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("storage_gate_riprova")), nullptr);
  EXPECT_EQ(orv::ui::PortfolioNamespace::current(), ns);
  // The cards are named after the drafts' ids.
  const auto listedIds = [&] {
    QStringList ids;
    for (const auto* card : window->findChildren<orv::ui::PortfolioScheda*>()) ids << card->id();
    return ids;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return !listedIds().isEmpty(); }, kLimit));
  ASSERT_EQ(listedIds(), QStringList{draftId});
  auto* open = window->findChild<QPushButton*>(QStringLiteral("portfolio_continua_apri"));
  ASSERT_TRUE(open);
  open->click();
  Studio studio{*window};
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window->designScreen() && !studio.veiled() && studio.strokes() == 1; }, kLimit));
  EXPECT_EQ(window->designScreen()->state()._draftId.value_or(QString()), draftId);
  EXPECT_TRUE(server.requestsTo("GET", "/canvas/v1/identity").empty());
}

// Closing the studio with the toolbar's layer panel open: the editor, taken down, updates the
// panel, which builds its rows again while the window is going.
TEST_F(MainWindowTest, ClosingWithTheLayerPanelOpenEndsCleanly) {
  open();
  ASSERT_TRUE(openEditor());
  auto* toolbar = window->findChild<orv::ui::UnifiedLeftToolbar*>();
  ASSERT_TRUE(toolbar);
  QWidget* layers = toolbar->button(QStringLiteral("barra_livelli"));
  ASSERT_TRUE(layers);
  QTest::mouseClick(layers, Qt::LeftButton, {}, layers->rect().center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return toolbar->layerStripShown() && toolbar->layerStrip(); }, 30000));
  window.reset();
}

// Closing the studio with the text panel open: the session is reset as the window goes, and
// the panel's AI bar, in a popup of the window, builds its rows again then.
TEST_F(MainWindowTest, ClosingWithTheTextPanelOpenEndsCleanly) {
  open();
  ASSERT_TRUE(openEditor());
  auto* toolbar = window->findChild<orv::ui::UnifiedSideToolbar*>();
  ASSERT_TRUE(toolbar);
  QWidget* text = toolbar->button(QStringLiteral("side_testo"));
  ASSERT_TRUE(text);
  QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window->findChild<QWidget*>(QStringLiteral("impostazioni-testo")) != nullptr; }, 30000));
  window.reset();
}

TEST_F(MainWindowTest, TheSheetTakesInkFromTheMouseAndATwoFingerTapUndoesIt) {
  open();
  Studio studio{*window};
  ASSERT_TRUE(openEditor());
  studio.draw({80, 200}, {320, 260});
  ASSERT_EQ(studio.strokes(), 1u);
  EXPECT_EQ(studio.strokeBrush(), QStringLiteral("pen.tip.rl3")) << "the studio draws with its needle pen";
  EXPECT_GT(studio.inkAround({200, 230}), 3) << "the stroke shows where the mouse went";

  QPointingDevice* touch = QTest::createTouchDevice();
  // Both fingers stay within the offscreen screen (800 x 600): a touch point beyond it finds
  // no window and is dropped.
  const QPoint a = studio.onSheet({100, 320});
  const QPoint b = studio.onSheet({200, 320});
  // The tap is timed on the real clock: on a loaded machine the press alone can outlast the
  // tap's limit, and a slow tap is no tap, so it is tried again a few times.
  for (int attempt = 0; attempt < 5 && studio.strokes() != 0; ++attempt) {
    QTest::touchEvent(&studio.area(), touch).press(0, a).press(1, b);
    QTest::touchEvent(&studio.area(), touch).release(0, a).release(1, b);
    QApplication::processEvents();
  }
  EXPECT_EQ(studio.strokes(), 0u) << "a quick two-finger tap undoes the stroke";
}

TEST_F(MainWindowTest, ADrawingSharedAsPdfOpensInTheViewerAndTheNoticeNamesIt) {
  OpenedFiles opened;
  open();
  Studio studio{*window};
  ASSERT_TRUE(openEditor());
  studio.draw({80, 200}, {320, 260});
  ASSERT_EQ(studio.strokes(), 1u);
  // The tool panel's share button stands in the canvas's overlay scene: it is clicked where
  // it is drawn.
  auto* overlay = window->findChild<orv::ui::CanvasWidgetOverlay*>();
  ASSERT_NE(overlay, nullptr);
  QGraphicsProxyWidget* panel = nullptr;
  QWidget* shareButton = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    panel = overlay->placed(QStringLiteral("tp_editor"));
    return panel && (shareButton = panel->widget()->findChild<QWidget*>(QStringLiteral("tp_condividi")));
  }));
  const QPointF inPanel = shareButton->mapTo(panel->widget(), QPointF(shareButton->rect().center()));
  const QPoint onView = overlay->mapFromScene(panel->mapToScene(inPanel));
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    overlay->viewport()->mapTo(window.get(), onView));
  QRadioButton* pdf = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    return (pdf = window->findChild<QRadioButton*>(QStringLiteral("condividi_formato_pdf"))) != nullptr;
  }));
  pdf->click();
  window->findChild<QPushButton*>(QStringLiteral("condividi_invia"))->click();
  ASSERT_TRUE(waitUntil([&] { return !opened.urls.empty(); }));
  const QString path = opened.urls.front().toLocalFile();
  EXPECT_TRUE(path.endsWith(QStringLiteral(".pdf")));
  EXPECT_EQ(studio.notice(),
            orv::ui::S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ") + path);
  orv::ui::testing::expectQpdfAccepts(path);
  QFile::remove(path);
}

// At every size of the window the whole sheet shows on the canvas, clear of the rails on
// either side, where the view says it is; a drawn sheet keeps its stroke through the sizes.
TEST_F(MainWindowTest, TheSheetFollowsTheWindowSize) {
  open();
  // Smaller than the studio lets a user make it, as a host may still size it.
  window->setMinimumSize(0, 0);
  Studio studio{*window};
  ASSERT_TRUE(openEditor());
  const QRgb sheetWhite = qRgb(255, 255, 255);
  const QRgb sceneGrey = qRgb(0xE5, 0xE5, 0xEA);
  const auto expectWholeSheet = [&](QSize size) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    window->resize(size);
    ASSERT_TRUE(waitUntil([&] { return studio.area().width() == size.width(); }));
    QTest::qWait(50);
    const QRectF sheet = studio.sheetInWindow();
    const QRectF canvas = QRectF(studio.inWindow(studio.area())).adjusted(-0.5, -0.5, 0.5, 0.5);
    EXPECT_TRUE(canvas.contains(sheet))
        << rectText(sheet).toStdString() << " in " << rectText(canvas).toStdString();
    EXPECT_LT(sheet.right(), studio.inWindow(*studio.chrome("barra_destra")).left())
        << rectText(sheet).toStdString();
    EXPECT_GT(sheet.left(), studio.inWindow(*studio.chrome("barra_sinistra")).right())
        << rectText(sheet).toStdString();
    // The pen's sliders stand beside the sheet, not over its edge.
    const QWidget* sliders = studio.chrome("cursore_strumento_in_basso");
    ASSERT_NE(sliders, nullptr);
    EXPECT_LT(studio.inWindow(*sliders).right(), sheet.left()) << rectText(sheet).toStdString();
    // The picture agrees: the sheet's white just inside its side edges, the scene's grey
    // just outside them.
    const QImage frame = window->grab().toImage();
    const int y = qRound(sheet.center().y());
    EXPECT_EQ(frame.pixel(qRound(sheet.left()) + 3, y), sheetWhite);
    EXPECT_EQ(frame.pixel(qRound(sheet.right()) - 3, y), sheetWhite);
    EXPECT_EQ(frame.pixel(qRound(sheet.left()) - 3, y), sceneGrey);
    EXPECT_EQ(frame.pixel(qRound(sheet.right()) + 3, y), sceneGrey);
  };
  const double zoom = window->designScreen()->state()._viewport().scale();
  for (const QSize size :
       {window->size(), QSize(800, 600), QSize(1280, 720), QSize(1000, 500), QSize(1280, 720)})
    expectWholeSheet(size);
  EXPECT_DOUBLE_EQ(window->designScreen()->state()._viewport().scale(), zoom)
      << "the first size's zoom is back";
  studio.draw({80, 200}, {320, 260});
  ASSERT_EQ(studio.strokes(), 1u);
  for (const QSize size : {QSize(800, 600), QSize(1280, 720)}) {
    expectWholeSheet(size);
    // A smaller window shows the sheet smaller, and the needle's line thinner.
    EXPECT_GT(studio.inkAround({200, 230}, 0), 0) << "the stroke stays where it was drawn on the sheet";
  }
}

// A view the artist moved is no framing to redo: a resize keeps the scene point at the
// middle of the canvas there, at the same zoom.
TEST_F(MainWindowTest, AViewTheArtistMovedKeepsItsMiddleThroughAResize) {
  open();
  window->setMinimumSize(0, 0);
  Studio studio{*window};
  ASSERT_TRUE(openEditor());
  orv::ui::DesignScreenState& state = window->designScreen()->state();
  orv::ui::DesignScreenBridgeZones(state)._traslaViewportDiSchermo({60, -40});
  const auto middle = [&] {
    return orv::ui::unmapByViewMatrix(state._viewport().matrix(), QRectF(studio.area().rect()).center());
  };
  const QPointF before = middle();
  const double zoom = state._viewport().scale();
  window->resize(900, 560);
  ASSERT_TRUE(waitUntil([&] { return studio.area().width() == 900; }));
  EXPECT_NEAR(middle().x(), before.x(), 0.01);
  EXPECT_NEAR(middle().y(), before.y(), 0.01);
  EXPECT_EQ(state._viewport().scale(), zoom);
}

// A draft saved in a small window and opened again in the studio's own size shows its sheet
// as a new project there does: framed whole between the rails, in the middle of the canvas.
TEST_F(MainWindowTest, ADraftReopenedInAnotherWindowSizeIsFramedForIt) {
  open();
  window->setMinimumSize(0, 0);
  QRectF framed;
  {
    Studio studio{*window};
    ASSERT_TRUE(openEditor());
    framed = studio.sheetInWindow();
    studio.draw({80, 200}, {320, 260});
    ASSERT_EQ(studio.strokes(), 1u);
    window->resize(800, 600);
    ASSERT_TRUE(waitUntil([&] { return studio.area().width() == 800; }));
    const QFuture<void> saved =
        orv::ui::DesignScreenDrafts(window->designScreen()->state())._flushDraftAutoSave();
    ASSERT_TRUE(waitUntil([&] { return saved.isFinished(); }));
  }
  // Closed, and started again: the window has its first size.
  window.reset();
  container.reset();
  orv::ui::CanvasStorageBootstrap::reset();
  open();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_EQ(window->size(), QSize(1280, 720));
  QPushButton* open = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    open = window->findChild<QPushButton*>(QStringLiteral("portfolio_continua_apri"));
    return open != nullptr && window->findChildren<orv::ui::PortfolioScheda*>().size() == 1;
  }));
  open->click();
  Studio studio{*window};
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window->designScreen() && !studio.veiled() && studio.strokes() == 1; }, 30000));
  QTest::qWait(50);
  const QRectF sheet = studio.sheetInWindow();
  EXPECT_NEAR(sheet.left(), framed.left(), 1) << rectText(sheet).toStdString();
  EXPECT_NEAR(sheet.top(), framed.top(), 1) << rectText(sheet).toStdString();
  EXPECT_NEAR(sheet.width(), framed.width(), 1) << rectText(sheet).toStdString();
  const QRect left = studio.inWindow(*studio.chrome("barra_sinistra"));
  const QRect right = studio.inWindow(*studio.chrome("barra_destra"));
  EXPECT_GT(sheet.left(), left.right());
  EXPECT_LT(sheet.right(), right.left());
  EXPECT_NEAR(sheet.center().x(), QRectF(studio.inWindow(studio.area())).center().x(), 2)
      << rectText(sheet).toStdString();
  EXPECT_GT(studio.inkAround({200, 230}, 0), 0) << "the stroke shows where it was drawn on the sheet";

  // Framed by the studio, the reopened view follows the window as any framing does.
  window->setMinimumSize(0, 0);
  window->resize(800, 600);
  ASSERT_TRUE(waitUntil([&] { return studio.area().width() == 800; }));
  const QRectF smaller = studio.sheetInWindow();
  EXPECT_NEAR(smaller.center().x(), QRectF(studio.inWindow(studio.area())).center().x(), 2)
      << rectText(smaller).toStdString();
  EXPECT_LT(smaller.width(), sheet.width());
}

// Ctrl+S typed in the window reaches the editor though a click on the chrome took the
// keyboard focus off the canvas: an empty sheet is refused, a drawn draft opens the
// portfolio dialog, and the shortcut typed in that dialog opens no second one.
TEST_F(MainWindowTest, CtrlSSavesTheEditorAfterAClickOnItsChrome) {
  open();
  Studio studio{*window};
  ASSERT_TRUE(openEditor());
  const auto t = [](const char* key) { return orv::ui::S::current()->t(QString::fromLatin1(key)); };
  QWidget* penButton = studio.chrome("barra_pennello");
  ASSERT_NE(penButton, nullptr);
  studio.click(*penButton);
  studio.ctrlS();
  EXPECT_EQ(studio.notice(), t("design.portfolio_save_empty"));
  EXPECT_TRUE(studio.dialogs().isEmpty());

  studio.draw({80, 200}, {320, 260});
  ASSERT_EQ(studio.strokes(), 1u);
  studio.click(*penButton);
  ASSERT_FALSE(window->designScreen()->isAncestorOf(QApplication::focusWidget()))
      << "the click left the keyboard on the chrome";
  studio.ctrlS();
  ASSERT_TRUE(waitUntil([&] { return studio.dialogs().size() == 1; }));
  QStringList texts;
  for (const QLabel* label : studio.dialogs().front()->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(t("design.save_to_portfolio"))) << texts.join(" | ").toStdString();
  studio.ctrlS();
  QTest::qWait(20);
  EXPECT_EQ(studio.dialogs().size(), 1);
}

// A photo on the sheet, selected, edited through the rail's Edit: the light slider moved
// up and Done make it brighter where the window shows it; Ctrl+Z shows it as before.
TEST_F(MainWindowTest, ThePhotoEditsLightMakesThePhotoBrighterAndCtrlZBringsItBack) {
  open();
  Studio studio{*window};
  ASSERT_TRUE(openEditor());
  orv::ui::DesignScreenState& state = window->designScreen()->state();
  QImage pixels(200, 200, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(QColor(90, 90, 90));
  const auto photo = studio.placeSelected({100, 150}, {200, 200}, pixels);
  const auto greyAt = [&] {
    const QPoint middle = studio.area().mapTo(window.get(), studio.onSheet({200, 250}));
    return qGray(window->grab().toImage().pixel(middle));
  };
  int before = 0;
  ASSERT_TRUE(waitUntil([&] { return (before = greyAt()) < 120; })) << "the photo shows";

  // The rail stands in the canvas's overlay scene: its Edit is clicked where it is drawn.
  auto* overlay = window->findChild<orv::ui::CanvasWidgetOverlay*>();
  ASSERT_NE(overlay, nullptr);
  QWidget* edit = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] { return overlay->rail() && (edit = overlay->rail()->button(QStringLiteral("rail-modifica"))); }));
  ASSERT_TRUE(studio.clickOnRail(*overlay, *edit));
  orv::ui::FotoSlider* light = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (light = window->findChild<orv::ui::FotoSlider*>("edita_luce")); }));
  EXPECT_TRUE(waitUntil([&] { return overlay->rail() == nullptr; })) << "the panel stands where the rail was";
  QSlider* slider = light->slider();
  const QRect groove = studio.inWindow(*slider);
  const QPoint from(groove.center());
  const QPoint to(groove.right() - 4, groove.center().y());
  QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
  for (int i = 1; i <= 10; ++i) QTest::mouseMove(window->windowHandle(), from + (to - from) * i / 10, 5);
  QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, to);
  ASSERT_GT(state._fotoProSession.adjustments.params.exposure, 0.3) << "the slider went up";
  QWidget* done = studio.chrome("edita_fatto");
  ASSERT_NE(done, nullptr);
  ASSERT_TRUE(waitUntil([&] { return done->isEnabled(); }));
  studio.click(*done);
  // Done renders the stack at full size in the background; the panel closes once it is in.
  orv::ImageElementPtr edited;
  ASSERT_TRUE(waitUntil([&] {
    edited = orv::ui::DesignScreenImageHelpers(state)._findImageById(photo->id);
    return edited && edited->fotoBaseId && !state._fotoProSession.aperta;
  })) << "applied, keeping the base photo and the id";
  int after = 0;
  EXPECT_TRUE(waitUntil([&] { return (after = greyAt()) > before + 30; }))
      << "brighter: " << before << " then " << after;

  QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  int undone = 0;
  EXPECT_TRUE(waitUntil([&] { return std::abs((undone = greyAt()) - before) <= 2; }))
      << "as before: " << before << " then " << undone;
}

// The stencil tool as an artist first meets it: an image of fine lines placed and selected,
// the tool opened from the selection rail; the print tab's check lists the thin lines and
// marks them red over the design; A3 then print gives a two-page PDF the viewer opens.
TEST_F(MainWindowTest, TheStencilPrintTabMarksThinLinesAndPrintsAnA3SheetAsATwoPagePdf) {
  OpenedFiles opened;
  open();
  Studio studio{*window};
  ASSERT_TRUE(openEditor());
  QImage pixels(800, 600, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::white);
  for (int y = 100; y < 500; y += 60)
    for (int x = 100; x < 700; ++x) pixels.setPixel(x, y, qRgb(0, 0, 0));
  studio.placeSelected({100, 150}, {400, 300}, pixels);

  auto* overlay = window->findChild<orv::ui::CanvasWidgetOverlay*>();
  ASSERT_NE(overlay, nullptr);
  QWidget* stencil = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    return overlay->rail() && (stencil = overlay->rail()->button(QStringLiteral("rail-stencil")));
  }));
  ASSERT_TRUE(studio.clickOnRail(*overlay, *stencil));
  QWidget* printTab = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (printTab = studio.chrome("stencil-passo-3")) != nullptr; }));
  studio.click(*printTab);
  QLabel* warning = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (warning = window->findChild<QLabel*>("stencil-linee-avviso")); }))
      << "the check finds the fine lines";
  EXPECT_FALSE(warning->text().isEmpty());
  // The thin lines show red over the design on the canvas.
  const auto redOverTheDesign = [&] {
    const QImage frame = window->grab().toImage();
    const QRect inWindow(studio.area().mapTo(window.get(), studio.onSheet({100, 150})),
                         studio.area().mapTo(window.get(), studio.onSheet({500, 450})));
    int red = 0;
    for (int y = inWindow.top(); y < inWindow.bottom(); y += 2) {
      for (int x = inWindow.left(); x < inWindow.right(); x += 2) {
        const QRgb p = frame.pixel(x, y);
        red += qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
      }
    }
    return red;
  };
  EXPECT_TRUE(waitUntil([&] { return redOverTheDesign() > 20; }));

  QWidget* a3 = studio.chrome("stencil-stampa-A3");
  ASSERT_NE(a3, nullptr);
  studio.click(*a3);
  auto* sheets = window->findChild<QLabel*>("stencil-stampa-fogli");
  ASSERT_NE(sheets, nullptr);
  EXPECT_TRUE(waitUntil([&] {
    return sheets->text() == orv::ui::S::current()->t(QStringLiteral("stencil_passi.fogli"),
                                                      {{QStringLiteral("count"), QStringLiteral("2")}});
  })) << sheets->text().toStdString();
  QWidget* print = studio.chrome("stencil-stampa");
  ASSERT_NE(print, nullptr);
  ASSERT_TRUE(waitUntil([&] { return print->isEnabled(); }));
  studio.click(*print);
  ASSERT_TRUE(waitUntil([&] { return !opened.urls.empty(); }));
  EXPECT_EQ(studio.chrome("stencil-strumento"), nullptr) << "the popup closed before printing";
  const QString path = opened.urls.front().toLocalFile();
  EXPECT_TRUE(path.endsWith(QStringLiteral(".pdf")));
  orv::ui::testing::expectQpdfAccepts(path);
  QProcess pages;
  pages.start(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), path});
  ASSERT_TRUE(pages.waitForFinished(30000));
  EXPECT_EQ(pages.readAllStandardOutput().trimmed(), QByteArray("2"));
  QFile::remove(path);
}

// The AI gateway as a new artist meets it: an image placed and selected, the left toolbar's AI
// slot shows the back end's prices; a variant started from its panel shows a running tile
// and the wait pill, then the results strip shows it; placed on the sheet, then reported: the
// back end keeps the report and the studio says it was sent.
TEST_F(MainWindowTest, AVariantFromTheAiGatewayRunsShowsItsResultAndIsReported) {
  constexpr int kLimit = 30000;
  open();
  Studio studio{*window};
  ASSERT_TRUE(openEditor());
  const auto t = [](const char* key, const orv::StringParams& params = {}) {
    return orv::ui::S::current()->t(QString::fromLatin1(key), params);
  };
  orv::ui::DesignScreenState& state = window->designScreen()->state();
  QImage pixels(200, 200, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(QColor(40, 40, 40));
  studio.placeSelected({100, 150}, {200, 200}, pixels);
  const std::size_t layersBefore = (*CanvasStateAccessors(state)._layers()).length();

  studio.click(*studio.chrome("barra_ai"));
  // The stand-in's one image costs 39.2 cents: variants cost one image, generate four.
  const auto cost = [&](const char* voce) {
    auto* label = window->findChild<QLabel*>(QStringLiteral("porta_ai_costo_") + QString::fromLatin1(voce));
    return label ? label->text() : QString();
  };
  const auto upTo = [&](int cents) {
    return t("porta_ai.fino_a", {{QStringLiteral("euro"), orv::ui::euroDaCentesimi(cents)}});
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return cost("varianti") == upTo(40); }, kLimit))
      << cost("varianti").toStdString();
  EXPECT_EQ(cost("genera"), upTo(160));

  QWidget* tile = studio.chrome("porta_ai_tessera_varianti");
  ASSERT_NE(tile, nullptr);
  // The card slides open from the toolbar: the tile is tapped once it shows whole.
  auto* toolbar = window->findChild<orv::ui::UnifiedLeftToolbar*>();
  QWidget* card = studio.chrome("barra_sinistra_pannello");
  ASSERT_TRUE(toolbar && card);
  ASSERT_TRUE(waitUntil([&] { return toolbar->expandCardShown().width() == card->width(); }));
  studio.click(*tile);
  QWidget* go = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (go = studio.chrome("porta_ai_vai_varianti")) != nullptr; }));
  studio.click(*go);
  // A first AI action asks whether the material may go to outside services, then the age.
  for (const char* answer : {"avviso_fornitori_continua", "domanda_eta_si"}) {
    QWidget* button = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (button = studio.chrome(answer)) != nullptr; })) << answer;
    studio.click(*button);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo("POST", "/canvas/v1/jobs").empty(); }, kLimit));
  EXPECT_NE(server.requestsTo("POST", "/canvas/v1/jobs").front().body.find("\"variant\""), std::string::npos);
  // Back to the tiles, whose footer lists the running job.
  studio.click(*studio.chrome("porta_ai_indietro"));
  const auto runningTile = [&] { return window->findChild<QWidget*>(QStringLiteral("ai-in-corso-job-1")); };
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return runningTile() || window->findChild<QWidget*>(QStringLiteral("striscia-tessera-0")); },
      kLimit));
  EXPECT_NE(runningTile(), nullptr) << "a running tile";
  auto* pill = window->findChild<QWidget*>(QStringLiteral("pillola-attesa-ai"));
  ASSERT_NE(pill, nullptr);
  EXPECT_TRUE(pill->isVisible()) << "the wait pill";

  QWidget* place = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        place = studio.chrome("striscia-metti");
        return place && place->isVisible() &&
               window->findChild<QWidget*>(QStringLiteral("striscia-tessera-0"));
      },
      kLimit))
      << "the strip shows the result";
  EXPECT_FALSE(pill->isVisible()) << "nothing left to wait for";
  studio.click(*place);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return (*CanvasStateAccessors(state)._layers()).length() == layersBefore + 1; }, kLimit))
      << "the result goes on a layer of its own";

  QWidget* report = studio.chrome("striscia-segnala");
  ASSERT_NE(report, nullptr);
  studio.click(*report);
  QRadioButton* reason = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    return (reason = window->findChild<QRadioButton*>(QStringLiteral("segnala_ai_motivo_altro"))) != nullptr;
  }));
  // On its round mark: the row is as wide as the dialog, its text short.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    reason->mapTo(window.get(), QPoint(8, reason->height() / 2)));
  ASSERT_TRUE(reason->isChecked());
  studio.click(*studio.chrome("segnala_ai_invia"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !server.requestsTo("POST", "/canvas/v1/ai/segnalazioni").empty(); }, kLimit));
  const std::string body = server.requestsTo("POST", "/canvas/v1/ai/segnalazioni").front().body;
  EXPECT_NE(body.find("\"motivo\":\"altro\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"job_id\":\"job-1\""), std::string::npos)
      << "the back end's job, not the strip's id: " << body;
  EXPECT_TRUE(waitUntil([&] { return studio.notice() == t("design.segnala_ai_inviata"); }))
      << studio.notice().toStdString();
}

// The sign-in page opened from the settings shows its column at its full width at once,
// with no resize of the window to lay it out.
TEST_F(MainWindowTest, TheSignInPageOpenedFromTheSettingsLaysOutAtOnce) {
  open();
  Studio studio{*window};
  ASSERT_TRUE(openEditor());
  studio.click(*studio.chrome("side_impostazioni"));
  QWidget* row = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    row = studio.chrome("impostazioni_account_accedi");
    return row && row->isVisible();
  }));
  QTest::mouseClick(row, Qt::LeftButton);
  CanvasLoginScreen* login = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    login = window->findChild<CanvasLoginScreen*>();
    return login && login->isVisible() && login->view();
  }));
  QApplication::processEvents();
  EXPECT_EQ(login->size(), window->centralWidget()->size()) << "the page covers the window";
  EXPECT_EQ(login->view()->width(), CanvasLoginScreen::kWideColumn);
  const QRect column = studio.inWindow(*login->view());
  EXPECT_NEAR(column.center().x(), window->width() / 2, 20) << "the column stands in the middle";
  const auto* email = login->findChild<QLineEdit*>(QStringLiteral("login_email"));
  ASSERT_NE(email, nullptr);
  EXPECT_GT(email->width(), CanvasLoginScreen::kWideColumn / 2);
}

TEST(StartOptions, ScreenshotPathIsTaken) {
  EXPECT_EQ(parseStartOptions({"--screenshot", "a.png"}).screenshotPath, QStringLiteral("a.png"));
  EXPECT_TRUE(parseStartOptions({"--screenshot"}).screenshotPath.isEmpty());
  EXPECT_TRUE(parseStartOptions({}).screenshotPath.isEmpty());
  EXPECT_EQ(parseStartOptions({"zrdesign://oauth-callback?code=c&state=s"}).link,
            QUrl("zrdesign://oauth-callback?code=c&state=s"));
  EXPECT_FALSE(parseStartOptions({"https://x.example"}).link.has_value());
}

}  // namespace
}  // namespace zr
