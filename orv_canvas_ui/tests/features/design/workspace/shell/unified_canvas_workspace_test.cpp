#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/striscia_risultati_ai.h"
#include "orv_canvas_ui/src/widgets/popups/copre_la_finestra.h"

#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "orv_canvas_ui/tests/i18n/i18n_test_support.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_eraser_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_personal_references.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_matita.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_chrome.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_zone.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_toolbar.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_manichino_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_scuola_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_nav_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_select_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_left_toolbar.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_side_toolbar.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna_vista.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_time_groups.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/app_localizations_scope.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "orv_canvas_ui/src/services/bundled_mannequin_asset.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"
#include "orv_metal_canvas/src/apple_pencil_double_tap.h"
#include "platform/src/asset_store.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

TEST(UnifiedCanvasWorkspace, StartsWithNothingMountedOnThePortfolio) {
  Studio studio;
  EXPECT_EQ(studio.editor(), nullptr);
  EXPECT_TRUE(studio.s()._progettoMontato.value().vuoto);
  EXPECT_TRUE(studio.shown(WorkspaceStackLayer::portfolio));
  EXPECT_EQ(studio.section(), WorkspaceMegaSection::portfolio);
  EXPECT_TRUE(studio.container->read(canvasBackControllerProvider)->hasBoundHandler());
  // The photo section and the editor's HUDs, tool bars, panels and pucks are made when they
  // first show, and the portfolio's page is built once: as it is first shown, or after the
  // first frame while it is still hidden, as here. The first page waits for nothing else.
  for (const WorkspaceStackLayer later :
       {WorkspaceStackLayer::fotoInstagramWorkspace, WorkspaceStackLayer::toolHud,
        WorkspaceStackLayer::simulationHud, WorkspaceStackLayer::leftToolbar,
        WorkspaceStackLayer::sideToolbar, WorkspaceStackLayer::generaPanel,
        WorkspaceStackLayer::canvasToolOverlay, WorkspaceStackLayer::colorPucks,
        WorkspaceStackLayer::brushPucks})
    EXPECT_EQ(studio.workspace->layer(later), nullptr) << workspaceLayerName(later).toStdString();
  const QWidgetList widgets = QApplication::allWidgets();
  EXPECT_EQ(std::count_if(widgets.begin(), widgets.end(),
                          [](const QWidget* w) { return w->objectName() == "portfolio_pagina_corpo"; }),
            1)
      << "pages built and put aside (still waiting to go), with the one shown";
  // Closing the portfolio with nothing mounted keeps it.
  WorkspaceNavController(studio.s())._closeFullscreenSections();
  EXPECT_TRUE(studio.shown(WorkspaceStackLayer::portfolio));
}

TEST(UnifiedCanvasWorkspace, ThePortfolioStandsBehindTheStorageGateAndAHostWithoutABackEndSeesWhy) {
  Studio studio;
  PortfolioWorkspace* portfolio = studio.workspace->portfolio();
  ASSERT_NE(portfolio, nullptr);
  EXPECT_TRUE(portfolio->isVisibleTo(studio.workspace.get()));
  // A reset (a sign-out) starts a run of its own; without a back end there is no credential.
  CanvasStorageBootstrap::reset();
  ASSERT_TRUE(
      studio.settle([] { return CanvasStorageBootstrap::state().stage == CanvasStorageStage::errore; }));
  EXPECT_FALSE(portfolio->isVisibleTo(studio.workspace.get()));
  auto* message = studio.workspace->findChild<QLabel*>("canvas_storage_gate_messaggio");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), CanvasI18n::instance().t(QStringLiteral("tenancy.session_expired")));
  const CanvasTenancy tenancy{QStringLiteral("dev:prova"), CanvasPrincipalKind::device};
  PortfolioNamespace::install(tenancy);
  CanvasStorageBootstrap::_pubblica(CanvasStorageState::ready(tenancy));
  EXPECT_TRUE(portfolio->isVisibleTo(studio.workspace.get()));
}

TEST(UnifiedCanvasWorkspace, TheStoredGestureBindingsHoldAfterTheFirstFrame) {
  Studio studio([](Preferences& store) {
    ASSERT_TRUE(
        store.write(WorkspaceGestureBindingsNotifier::kUndoKey, QStringLiteral("three_swipe_down")).ok());
  });
  const WorkspaceGestureBindings bindings = studio.container->read(workspaceGestureBindingsProvider);
  EXPECT_EQ(bindings.undoTrigger, WorkspaceGestureTrigger::threeFingerSwipeDown);
  EXPECT_EQ(bindings.redoTrigger, WorkspaceGestureTrigger::threeFingerTap);
}

TEST(UnifiedCanvasWorkspace, DraftANewProjectBThenBackToAKeepsBothDrafts) {
  Studio studio;
  studio.clickNewProject();
  ASSERT_TRUE(studio.started());
  EXPECT_FALSE(studio.shown(WorkspaceStackLayer::portfolio));
  studio.drag();
  ASSERT_EQ(studio.strokes(), 1u);
  const QString draftA = *studio.editor()->state()._draftId;
  studio.timers.advance(1000);

  studio.openPortfolio();
  studio.clickNewProject();
  ASSERT_TRUE(studio.started());
  const int generationB = studio.s()._progettoMontato.value().generazione;
  studio.drag();
  studio.drag();
  const QString draftB = *studio.editor()->state()._draftId;
  EXPECT_NE(draftA, draftB);

  studio.openPortfolio();
  const auto listed = [&] {
    std::vector<QString> ids;
    for (const Json& row :
         DraftsTimeGroups::sortByUpdatedDesc(studio.workspace->portfolio()->state()._drafts))
      ids.push_back(testoDiRiga(row, "id"));
    return ids;
  };
  ASSERT_EQ(listed(), std::vector<QString>{draftA}) << "A was saved by the switch; B is saved by the next";
  studio.workspace->portfolio()->apri({.bozza = draftA});
  ASSERT_TRUE(studio.settle([&] {
    return studio.s()._progettoMontato.value().generazione == generationB + 1 && studio.editor() &&
           !studio.editor()->state()._loadPending && studio.strokes() == 1;
  }));
  EXPECT_EQ(studio.editor()->state().draftId, draftA);

  studio.openPortfolio();
  ASSERT_EQ(listed().size(), 2u);
  EXPECT_EQ(listed().front(), draftB) << "newest first";
  const auto stores = studio.container->read(libraryStoresProvider);
  EXPECT_TRUE(stores->drafts().loadProjectSource(draftB).has_value());
}

TEST(UnifiedCanvasWorkspace, BackInThePortfolioTheDraftsCardShowsWhatWasJustDrawn) {
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  studio.drag();
  const QString draft = *studio.editor()->state()._draftId;
  const std::filesystem::path thumb =
      studio.container->read(libraryStoresProvider)->drafts().draftDirectory(draft) / "thumb.png";
  const auto thumbBytes = [&] {
    QFile file(QString::fromStdString(thumb.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  studio.openPortfolio();
  ASSERT_TRUE(studio.settle([&] { return !thumbBytes().isEmpty(); }))
      << "the first stroke's card is there as soon as the portfolio shows, with no timer run";

  const QByteArray first = thumbBytes();
  const int generation = studio.s()._progettoMontato.value().generazione;
  studio.workspace->portfolio()->apri({.bozza = draft});
  ASSERT_TRUE(studio.settle([&] {
    return studio.s()._progettoMontato.value().generazione == generation + 1 && studio.editor() &&
           !studio.editor()->state()._loadPending && studio.strokes() == 1;
  }));
  studio.drag();
  studio.openPortfolio();
  EXPECT_TRUE(studio.settle([&] { return thumbBytes() != first; }))
      << "the card follows the second stroke too";
}

TEST(UnifiedCanvasWorkspace, OpeningTheMountedDraftClosesThePortfolioAndSwitchesNothing) {
  Studio studio;
  studio.clickNewProject();
  ASSERT_TRUE(studio.started());
  studio.drag();
  studio.timers.advance(1000);
  studio.openPortfolio();
  studio.clickNewProject();
  ASSERT_TRUE(studio.started());
  DesignScreen* mounted = studio.editor();
  const QString draft = *mounted->state()._draftId;
  studio.s()._progettoMontato.setValue(studio.s()._progettoMontato.value());  // a rebuild changes nothing
  EXPECT_EQ(studio.editor(), mounted);
  // The mounted record names the draft only once it was opened by id.
  studio.openPortfolio();
  studio.workspace->portfolio()->apri({.bozza = draft});
  studio.settle([&] { return !studio.workspace->portfolio()->aperturaInCorso(); });
  EXPECT_EQ(studio.s()._progettoMontato.value().bozza, draft);
  DesignScreen* byId = studio.editor();
  const int generation = studio.s()._progettoMontato.value().generazione;
  studio.openPortfolio();
  studio.workspace->portfolio()->apri({.bozza = draft});
  studio.settle([&] { return !studio.workspace->portfolio()->aperturaInCorso(); });
  EXPECT_EQ(studio.editor(), byId) << "already mounted: same editor";
  EXPECT_EQ(studio.s()._progettoMontato.value().generazione, generation) << "and not mounted again";
  EXPECT_FALSE(studio.shown(WorkspaceStackLayer::portfolio));
}

TEST(UnifiedCanvasWorkspace, ASectionWithNothingMountedMountsABlankEditorAndFliesTwoFramesLater) {
  Studio studio;
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::genera);
  ASSERT_NE(studio.editor(), nullptr);
  EXPECT_EQ(studio.section(), WorkspaceMegaSection::portfolio);
  const auto bridge = studio.container->read(designScreenBridgeProvider);
  std::vector<QPointF> pans;
  std::vector<WorkspaceMegaSection> sheets;
  studio.frames.pumpFrame();
  bridge->panViewportToScenePoint = [&](QPointF p, std::optional<double>) { pans.push_back(p); };
  bridge->activateMotherZoneSheet = [&](WorkspaceMegaSection s) { sheets.push_back(s); };
  EXPECT_TRUE(pans.empty());
  studio.frames.pumpFrame();
  ASSERT_EQ(pans.size(), 1u);
  const QSizeF size = bridge->zoneCanvasSize;
  EXPECT_EQ(pans[0], QPointF(3200, 3200) + QPointF(size.width() / 2, size.height() / 2)) << "the editor zone";
  EXPECT_EQ(sheets, (std::vector<WorkspaceMegaSection>{WorkspaceMegaSection::editor}));
  EXPECT_EQ(studio.section(), WorkspaceMegaSection::editor);

  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::stima);
  EXPECT_EQ(pans.back(), QPointF(400, 6000) + QPointF(size.width() / 2, size.height() / 2));
  EXPECT_EQ(sheets.size(), 1u) << "no sheet in the estimate zone";
  EXPECT_EQ(studio.section(), WorkspaceMegaSection::stima);
  bridge->zoneCanvasSize = QSizeF(0, 0);
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::editor);
  EXPECT_EQ(studio.section(), WorkspaceMegaSection::stima) << "no flight before the editor's layout";
}

TEST(UnifiedCanvasWorkspace, TheMannequinSectionShowsTheBuiltInBodyThatTurnsZoomsAndKeepsALineDrawnOnIt) {
  // The packaged assets, where the built-in body lies.
  struct Radice {
    std::filesystem::path prima = AssetStore::instance().root();
    Radice() { AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets"); }
    ~Radice() {
      AssetStore::instance().setRoot(prima);
      BundledMannequinAsset::dimenticaLeCache();
    }
  } radice;
  BundledMannequinAsset::dimenticaLeCache();
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  // Two frames after the opening the workspace turns to the editor.
  for (int frame = 0; frame < 3; ++frame) studio.frames.pumpFrame();
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::manichino);
  ASSERT_TRUE(studio.shown(WorkspaceStackLayer::manichinoOverlay));
  auto* overlay =
      qobject_cast<UnifiedManichinoOverlay*>(studio.workspace->layer(WorkspaceStackLayer::manichinoOverlay));
  ASSERT_TRUE(overlay && overlay->workspace());
  ManichinoCraftCanvas* canvas = overlay->workspace()->canvas();
  ManichinoZoneCard* card = canvas->zoneCard();
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->isVisible());
  EXPECT_TRUE(card->showsSpinner()) << "a spinner while the body loads";
  const QImage attesa = card->grab().toImage();
  const QPoint centro = card->cardBody()->geometry().center();
  bool arco = false;
  for (int x = centro.x() - 14; x <= centro.x() + 14; ++x)
    for (int y = centro.y() - 14; y <= centro.y() + 14; ++y)
      arco = arco || QColor(attesa.pixel(x, y)).blue() > 150;
  EXPECT_TRUE(arco) << "the spinner's arc in the accent";

  MagliaInterna& body = canvas->rigBody();
  ASSERT_TRUE(
      studio.settle([&] { return card->view() && body.riquadro() == QSizeF(card->cardBody()->size()); }));
  MagliaInternaVista* vista = card->view();
  EXPECT_EQ(body.luce(), (LuceMaglia{0.65, 0.85}));
  const QPoint mezzo = vista->rect().center();
  const QImage davanti = vista->fotogramma();
  EXPECT_NE(davanti.pixel(mezzo), ManichinoZoneCard::kViewGround) << "the lit body in the middle";
  EXPECT_EQ(davanti.pixel(2, 2), ManichinoZoneCard::kViewGround);

  // The orbit tool, the one the section starts with: a drag on the body turns it.
  ASSERT_EQ(canvas->tool(), ManichinoTool::orbit);
  const double yaw = body.camera().yaw;
  QTest::mousePress(vista, Qt::LeftButton, {}, mezzo);
  QTest::mouseMove(vista, mezzo + QPoint(120, 0));
  QTest::mouseRelease(vista, Qt::LeftButton, {}, mezzo + QPoint(120, 0));
  EXPECT_LT(body.camera().yaw, yaw) << "dragging right turns the body";
  EXPECT_NE(vista->fotogramma(), davanti);

  for (int tacca = 0; tacca < 30; ++tacca) {
    QWheelEvent rotella(QPointF(mezzo), vista->mapToGlobal(QPointF(mezzo)), {}, {0, 120}, Qt::NoButton, {},
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(vista, &rotella);
  }
  EXPECT_DOUBLE_EQ(body.camera().zoom, 4.0);

  // The brush: a drag over the body leaves a line on the zone's active layer, which the
  // session holds once the section closes, and which the next opening shows again.
  ManichinoToolbar* strip = canvas->toolbar();
  QTest::mouseClick(strip->button(QStringLiteral("brush")), Qt::LeftButton);
  ASSERT_EQ(canvas->tool(), ManichinoTool::brush);
  ManichinoZoneDrawing* disegno = card->drawing();
  QTest::mousePress(disegno, Qt::LeftButton, {}, mezzo);
  for (int passo = 1; passo <= 10; ++passo) QTest::mouseMove(disegno, mezzo + QPoint(passo * 8, passo * 4));
  QTest::mouseRelease(disegno, Qt::LeftButton, {}, mezzo + QPoint(80, 40));
  ASSERT_EQ(canvas->rigSheets().activeLayer()->strokes.size(), 1u);
  EXPECT_GT(canvas->rigSheets().activeLayer()->strokes[0]->points.size(), 3u);
  WorkspaceNavController(studio.s())._closeFullscreenSections();
  EXPECT_EQ(overlay->workspace(), nullptr);
  const ManichinoSessionState saved = studio.container->read(manichinoSessionProvider);
  ASSERT_EQ(saved.rigLayerMaps.size(), 1u);
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::manichino);
  ASSERT_TRUE(overlay->workspace());
  ASSERT_TRUE(studio.settle([&] {
    return overlay->workspace()->canvas()->rigSheets().activeLayer()->strokes.size() == 1u;
  })) << "the line is back";
}

TEST(UnifiedCanvasWorkspace, TheFullScreenSectionsOpenOverTheEditorAndClose) {
  Studio studio;
  studio.clickNewProject();
  ASSERT_TRUE(studio.started());
  struct Case {
    WorkspaceMegaSection section;
    WorkspaceStackLayer layer;
  };
  for (const Case c : {Case{WorkspaceMegaSection::manichino, WorkspaceStackLayer::manichinoOverlay}}) {
    WorkspaceNavController(studio.s())._flyToSection(c.section);
    EXPECT_TRUE(studio.shown(c.layer));
    EXPECT_TRUE(studio.editorHostIgnoresPointers());
    auto* overlay = qobject_cast<UnifiedManichinoOverlay*>(studio.workspace->layer(c.layer));
    ASSERT_TRUE(overlay && overlay->workspace());
    auto* back = overlay->workspace()->topBar()->findChild<QToolButton*>(QStringLiteral("scuola-indietro"));
    ASSERT_TRUE(back);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_FALSE(studio.shown(c.layer));
    EXPECT_EQ(studio.section(), WorkspaceMegaSection::editor);
  }
  EXPECT_EQ(
      static_cast<StrisciaRisultatiAiOverlay*>(studio.workspace->layer(WorkspaceStackLayer::aiResultsStrip))
          ->striscia(),
      nullptr)
      << "no AI result to show";

  // The learning section builds its screen at each opening; the top bar's arrow closes it.
  auto* learning =
      qobject_cast<UnifiedScuolaOverlay*>(studio.workspace->layer(WorkspaceStackLayer::scuolaOverlay));
  ASSERT_TRUE(learning);
  EXPECT_EQ(learning->workspace(), nullptr);
  QPointer<ScuolaWorkspace> first;
  for (int opening = 0; opening < 2; ++opening) {
    WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::scuola);
    ASSERT_TRUE(studio.shown(WorkspaceStackLayer::scuolaOverlay));
    ScuolaWorkspace* screen = learning->workspace();
    ASSERT_TRUE(screen) << "opening " << opening;
    EXPECT_FALSE(screen->isHidden());
    EXPECT_TRUE(studio.editorHostIgnoresPointers());
    if (opening == 0) first = screen;
    EXPECT_FALSE(opening == 1 && first) << "the first opening's screen is gone";
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("scuola-indietro")), Qt::LeftButton);
    EXPECT_FALSE(studio.shown(WorkspaceStackLayer::scuolaOverlay));
    EXPECT_EQ(studio.section(), WorkspaceMegaSection::editor);
    EXPECT_EQ(learning->workspace(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The photo section is the social photo workspace; its back button closes it.
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::fotoInstagram);
  ASSERT_TRUE(studio.shown(WorkspaceStackLayer::fotoInstagramWorkspace));
  auto* photos = qobject_cast<FotoInstagramWorkspace*>(
      studio.workspace->layer(WorkspaceStackLayer::fotoInstagramWorkspace));
  ASSERT_TRUE(photos);
  QTest::mouseClick(photos->topBar()->backButton(), Qt::LeftButton);
  EXPECT_FALSE(studio.shown(WorkspaceStackLayer::fotoInstagramWorkspace));
  EXPECT_EQ(studio.section(), WorkspaceMegaSection::editor);
}

TEST(UnifiedCanvasWorkspace, TheToolbarsDriveTheMountedEditorAndLetTheCanvasTakeTheRest) {
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  studio.frames.pumpFrame();
  ASSERT_TRUE(studio.shown(WorkspaceStackLayer::leftToolbar));
  ASSERT_TRUE(studio.shown(WorkspaceStackLayer::sideToolbar));
  auto* left = static_cast<UnifiedLeftToolbar*>(studio.workspace->layer(WorkspaceStackLayer::leftToolbar));
  CanvasStateAccessors tools(studio.editor()->state());
  tools._tool(DrawTool::pan);
  QTest::mouseClick(left->button(QStringLiteral("barra_gomma")), Qt::LeftButton);
  EXPECT_EQ(tools._tool(), DrawTool::eraser);
  EXPECT_TRUE(left->button(QStringLiteral("barra_gomma"))->highlighted());
  QTest::mouseClick(left->button(QStringLiteral("barra_simmetria_tasto")), Qt::LeftButton);
  EXPECT_TRUE(tools._symmetryVertical());
  EXPECT_TRUE(left->button(QStringLiteral("barra_simmetria_tasto"))->highlighted());
  // A mirror switched on takes an ink tool: the symmetry tool, since the eraser lays none.
  EXPECT_EQ(tools._tool(), DrawTool::symmetry);
  QTest::mouseClick(left->button(QStringLiteral("barra_gomma")), Qt::LeftButton);
  EXPECT_EQ(tools._tool(), DrawTool::eraser);
  // A second tap on the eraser within the double-tap window opens its popup beside the button.
  const DesignScreenEraserPopup eraserPopup(studio.editor()->state());
  EXPECT_TRUE(eraserPopup._eraserPopupOpen());
  // A later tap on the active eraser closes it through its veil and opens nothing.
  studio.timers.advance(400'000);
  QTest::mouseClick(left->button(QStringLiteral("barra_gomma")), Qt::LeftButton);
  EXPECT_FALSE(eraserPopup._eraserPopupOpen());
  // Away from the bars a pointer reaches the editor, over a bar it reaches the bar.
  const QPoint canvas(600, 400);
  EXPECT_FALSE(left->isAncestorOf(studio.workspace->childAt(canvas)));
  EXPECT_TRUE(studio.editor()->isAncestorOf(studio.workspace->childAt(canvas)));
  const QPoint eraser =
      left->button(QStringLiteral("barra_gomma"))->mapTo(studio.workspace.get(), QPoint(20, 20));
  EXPECT_EQ(studio.workspace->childAt(eraser), left->button(QStringLiteral("barra_gomma")));
}

// The mounted editor finds its stack and the library's stylus choices, so a squeeze on the
// stylus opens the quick menu with the items the library keeps.
TEST(UnifiedCanvasWorkspace, AStylusSqueezeOnTheMountedEditorFollowsTheLibrarysStylusChoices) {
  PortfolioNamespace::install({QStringLiteral("dev:prova"), CanvasPrincipalKind::device});
  const QString itemsKey = PortfolioNamespace::scopedPrefKey(QString::fromLatin1(kMatitaVociMenuKey));
  Studio studio([&](Preferences& p) {
    ASSERT_TRUE(p.setStringList(itemsKey, {QStringLiteral("rifai"), QStringLiteral("rifai"),
                                           QStringLiteral("nuvola"), QStringLiteral("gomma")}));
  });
  ASSERT_TRUE(studio.openNewProject());
  MatitaPreferenze& matita = studio.container->read(libraryStoresProvider)->matita();
  ASSERT_EQ(studio.editor()->state()._matitaPreferenze, &matita);
  QWidget* window = studio.workspace->window();
  const auto rings = [window] {
    QList<QWidget*> open;
    for (QWidget* w : window->findChildren<QWidget*>(QStringLiteral("menu-rapido-matita")))
      if (!w->isHidden()) open.push_back(w);
    return open;
  };
  const auto squeeze = [] {
    metal::ApplePencilDoubleTap::handleCall({"squeeze", Json{{"x", 20}, {"y", 500}}});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  };

  squeeze();
  ASSERT_EQ(rings().size(), 1);
  EXPECT_EQ(rings()[0]->geometry().topLeft(), QPoint(8, 400)) << "centred at (108, 500)";
  QStringList items;
  for (const QWidget* b : rings()[0]->findChildren<QWidget*>())
    if (b->objectName().startsWith(QStringLiteral("menu-matita-"))) items << b->objectName();
  items.sort();
  EXPECT_EQ(items, QStringList({QStringLiteral("menu-matita-gomma"), QStringLiteral("menu-matita-rifai")}));

  // With the squeeze switched off in the library's choices, a squeeze opens nothing.
  DesignScreenMatita(studio.editor()->state())._chiudiMenuMatita();
  matita.impostaStringi(false);
  squeeze();
  EXPECT_TRUE(rings().isEmpty());
}

TEST(WorkspaceStackLayer, WhatEachLayerNeedsToShow) {
  const WorkspaceStackFlags none{};
  const WorkspaceStackFlags mannequin{.manichinoOpen = true};
  const WorkspaceStackFlags portfolio{.portfolioOpen = true};
  const WorkspaceStackFlags camera{.liveCameraOpen = true};
  const WorkspaceStackFlags settingsUnderPortfolio{.portfolioOpen = true, .editorSettingsOpen = true};
  struct Case {
    WorkspaceStackLayer layer;
    WorkspaceStackFlags flags;
    bool shown;
  };
  const Case cases[] = {
      {WorkspaceStackLayer::editor, portfolio, true},
      {WorkspaceStackLayer::toolHud, none, true},
      {WorkspaceStackLayer::toolHud, mannequin, false},
      {WorkspaceStackLayer::colorPucks, mannequin, true},
      {WorkspaceStackLayer::brushPucks, portfolio, false},
      {WorkspaceStackLayer::colorPucks, camera, false},
      {WorkspaceStackLayer::leftToolbar, mannequin, false},
      {WorkspaceStackLayer::leftToolbar, camera, false},
      {WorkspaceStackLayer::canvasToolOverlay, none, true},
      {WorkspaceStackLayer::aiWaitPill, none, true},
      {WorkspaceStackLayer::aiWaitPill, mannequin, false},
      {WorkspaceStackLayer::aiResultsStrip, camera, false},
      {WorkspaceStackLayer::editorSettingsPopup, settingsUnderPortfolio, false},
      {WorkspaceStackLayer::editorSettingsPopup, {.editorSettingsOpen = true}, true},
      {WorkspaceStackLayer::liveCamera, camera, true},
      {WorkspaceStackLayer::portfolio, portfolio, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(workspaceLayerShown(c.layer, c.flags), c.shown) << workspaceLayerName(c.layer).toStdString();
  }
}

// A shown studio with a new project holding one stroke.
void showWithOneStroke(Studio& studio) {
  ASSERT_TRUE(studio.openNewProject());
  studio.drag();
  ASSERT_EQ(studio.strokes(), 1u);
}

TEST(UnifiedCanvasWorkspaceKeys, UndoAndRedoOutsideTextFieldsOnly) {
  Studio studio;
  showWithOneStroke(studio);
  if (HasFatalFailure()) return;
  QWidget* target = studio.editor();
  const auto mediums = [&] {
    return std::count(studio.haptics.impacts.begin(), studio.haptics.impacts.end(), HapticImpact::medium);
  };
  QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(studio.strokes(), 1u) << "nothing to redo";
  EXPECT_EQ(mediums(), 0) << "redo gives no haptic";
  QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(studio.strokes(), 0u);
  EXPECT_EQ(mediums(), 1) << "undo gives a medium impact";
  QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(studio.strokes(), 1u);
  QTest::keyClick(target, Qt::Key_Z, Qt::MetaModifier);
  EXPECT_EQ(studio.strokes(), 0u);
  QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(studio.strokes(), 1u);

  auto* field = new QLineEdit(studio.workspace.get());
  field->show();
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(studio.strokes(), 1u) << "undo while typing belongs to the text";
}

TEST(UnifiedCanvasWorkspaceKeys, UndoAndRedoLeaveAnEditorHiddenUnderAPageOverTheWindow) {
  Studio studio;
  showWithOneStroke(studio);
  if (HasFatalFailure()) return;
  QWidget* window = studio.workspace->window();
  auto* page = new QWidget(window);
  segnaCheCopreLaFinestra(*page);
  page->setGeometry(window->rect());
  page->show();
  QTest::keyClick(studio.editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(studio.strokes(), 1u) << "the stroke under the page stays";
  page->hide();
  QTest::keyClick(studio.editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(studio.strokes(), 0u) << "with the page gone, undo is the editor's again";
  page->show();
  QTest::keyClick(studio.editor(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(studio.strokes(), 0u) << "nor redo under the page";
  delete page;
  QTest::keyClick(studio.editor(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(studio.strokes(), 1u);
}

TEST(UnifiedCanvasWorkspace, ASectionOpenedFromTheFirstPortfolioClosesOnTheNewSheetReadyToDrawOn) {
  for (const WorkspaceMegaSection section : {WorkspaceMegaSection::scuola, WorkspaceMegaSection::manichino}) {
    Studio studio;
    studio.workspace->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(studio.workspace.get()));
    ASSERT_EQ(studio.editor(), nullptr) << "nothing mounted at the first start";
    // The portfolio's "Go to" row: the section mounts a blank project under it first.
    WorkspaceNavController(studio.s())._flyToSection(section);
    ASSERT_TRUE(studio.settle([&] {
      return studio.section() == section && studio.editor() && studio.editor()->state()._activeCanvasSize;
    }));
    studio.settle([] { return false; }, 300);
    WorkspaceNavController(studio.s())._closeFullscreenSections();
    studio.settle([] { return false; }, 300);
    ASSERT_EQ(studio.section(), WorkspaceMegaSection::editor);
    const DesignScreenState& state = studio.editor()->state();
    const QSizeF sheet = *state._activeCanvasSize;
    const QPointF centre = DesignScreenBridgeZones(studio.editor()->state())
                               ._sceneToCanvasViewport(QPointF(sheet.width() / 2, sheet.height() / 2));
    EXPECT_TRUE(QRectF(QPointF(0, 0), studio.editor()->canvasArea().size()).contains(centre))
        << "the sheet's centre at " << centre.x() << "," << centre.y() << ", not on the canvas";
    studio.drag();
    EXPECT_TRUE(studio.settle([&] { return studio.strokes() == 1u; }, 5000)) << "a drag draws on it";
  }
}

// The editor's movable popups never stand over a full-screen section: the side bar's tool
// popups close as the bar leaves with the editor, any other stays open but hidden, out of
// back's way, and comes back where it was when the editor does.
TEST(UnifiedCanvasWorkspace, TheEditorsMovablePopupsGiveWayToAFullScreenSection) {
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  studio.frames.pumpFrame();
  auto* side = static_cast<UnifiedSideToolbar*>(studio.workspace->layer(WorkspaceStackLayer::sideToolbar));
  auto back = studio.container->read(canvasBackControllerProvider);
  const auto entryOf = [](const char* name) -> QWidget* {
    const auto open = ManicoPopupSpostabile::apertoPer(QString::fromLatin1(name));
    return open ? open->entry() : nullptr;
  };

  QTest::mouseClick(side->button(QStringLiteral("side_simulazione")), Qt::LeftButton);
  ASSERT_TRUE(entryOf("simulazione") && entryOf("simulazione")->isVisible());
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::manichino);
  EXPECT_EQ(entryOf("simulazione"), nullptr) << "the simulation popup closed with the side bar";
  WorkspaceNavController(studio.s())._closeFullscreenSections();
  EXPECT_EQ(entryOf("simulazione"), nullptr) << "and does not come back";

  WorkspaceSelectController(studio.s())._apriStrumentoStencil(nullptr);
  QWidget* stencil = entryOf("stencil");
  ASSERT_TRUE(stencil && stencil->isVisible());
  const QPoint where = stencil->pos();
  for (const WorkspaceMegaSection section : {WorkspaceMegaSection::manichino, WorkspaceMegaSection::scuola}) {
    WorkspaceNavController(studio.s())._flyToSection(section);
    ASSERT_EQ(entryOf("stencil"), stencil) << "still open under the section";
    EXPECT_FALSE(stencil->isVisible());
    // Opened from the portfolio, back goes there: past the hidden popup, which it leaves open.
    EXPECT_TRUE(back->handleBack());
    EXPECT_EQ(studio.section(), WorkspaceMegaSection::portfolio);
    ASSERT_EQ(entryOf("stencil"), stencil);
    EXPECT_FALSE(stencil->isVisible());
    WorkspaceNavController(studio.s())._closeFullscreenSections();
    EXPECT_EQ(studio.section(), WorkspaceMegaSection::editor);
    ASSERT_EQ(entryOf("stencil"), stencil);
    EXPECT_TRUE(stencil->isVisible()) << "back with the editor";
    EXPECT_EQ(stencil->pos(), where);
  }
  // Shown again, it answers back again.
  EXPECT_TRUE(back->handleBack());
  EXPECT_EQ(entryOf("stencil"), nullptr);

  // Asked for by its name while a section keeps it hidden, the same popup shows over it.
  WorkspaceSelectController(studio.s())._apriStrumentoStencil(nullptr);
  stencil = entryOf("stencil");
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::manichino);
  ASSERT_FALSE(stencil->isVisible());
  const auto again = mostraPopupSpostabile(
      studio.workspace.get(), [] { return new QLabel; }, QStringLiteral("stencil"), QIcon(), QString(), 400);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->entry(), stencil);
  EXPECT_TRUE(stencil->isVisible());
  ManicoPopupSpostabile::chiudiTutti();
  WorkspaceNavController(studio.s())._closeFullscreenSections();

  // The editor's own popups, the references window among them, do the same.
  DesignScreenState& editor = studio.editor()->state();
  DesignScreenPersonalReferences(editor)._togglePersonalRefPopup();
  const QPointer<QWidget> references = editor._editorPopups.entry(EditorPopup::personalReferences);
  ASSERT_TRUE(references && references->isVisible());
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::manichino);
  EXPECT_FALSE(references->isVisible());
  EXPECT_TRUE(back->handleBack());
  ASSERT_TRUE(references) << "back went past it";
  EXPECT_TRUE(DesignScreenPersonalReferences(editor)._personalRefPopupOpen());
  WorkspaceNavController(studio.s())._closeFullscreenSections();
  ASSERT_EQ(studio.section(), WorkspaceMegaSection::editor);
  EXPECT_TRUE(references->isVisible());
  EXPECT_TRUE(back->handleBack());
  EXPECT_FALSE(DesignScreenPersonalReferences(editor)._personalRefPopupOpen()) << "back closes it again";
}

void speak(Studio& studio, const char* language) {
  AppLocalizationsScope::install(studio.workspace.get(),
                                 QCoro::waitFor(S::read(QString::fromLatin1(language))));
}

// The workspace shown in Italian with a new project mounted, drawn on once when asked.
void newProjectInItalian(Studio& studio, bool drawn) {
  speak(studio, "it");
  ASSERT_TRUE(studio.openNewProject());
  if (!drawn) return;
  studio.drag();
  ASSERT_TRUE(studio.settle([&] { return studio.strokes() == 1u; }));
}

TEST(UnifiedCanvasWorkspace, ANewLanguageBringsTheProjectBackWithItsToolbarsStillTheMountedEditors) {
  testing::AssetRootScope assets{testing::sourceAssets()};
  Studio studio;
  newProjectInItalian(studio, true);
  if (HasFatalFailure()) return;
  const int generation = studio.s()._progettoMontato.value().generazione;
  const QString draft = *studio.editor()->state()._draftId;
  const auto loaded = [&] {
    const DesignLayerListPtr layers =
        studio.editor() ? CanvasStateAccessors(studio.editor()->state())._layers() : nullptr;
    return layers && !layers->items().empty() && studio.strokes() == 1u;
  };
  speak(studio, "en");
  ASSERT_TRUE(studio.settle([&] {
    return studio.s()._progettoMontato.value().generazione > generation && studio.editor() &&
           studio.editor()->state()._draftId && loaded();
  })) << "the project did not come back with its stroke";
  EXPECT_EQ(*studio.editor()->state()._draftId, draft) << "the same draft, not a new project";
  const auto bridge = studio.container->read(designScreenBridgeProvider);
  EXPECT_TRUE(bridge->possedutoDa(studio.editor()->state()._identity()))
      << "the workspace's bridge is the mounted editor's";
  EXPECT_TRUE(bridge->panViewportToScenePoint) << "with the editor's commands on it";
}

TEST(UnifiedCanvasWorkspace, ANewLanguageReachesTheToolbarsTooltips) {
  testing::AssetRootScope assets{testing::sourceAssets()};
  Studio studio;
  newProjectInItalian(studio, false);
  if (HasFatalFailure()) return;
  const std::shared_ptr<const S> english = QCoro::waitFor(S::read(QStringLiteral("en")));
  speak(studio, "en");
  const auto* left =
      static_cast<UnifiedLeftToolbar*>(studio.workspace->layer(WorkspaceStackLayer::leftToolbar));
  const auto* side =
      static_cast<UnifiedSideToolbar*>(studio.workspace->layer(WorkspaceStackLayer::sideToolbar));
  struct Case {
    ToolbarButton* button;
    const char* key;
  };
  for (const Case& c : {Case{left->button(QStringLiteral("barra_pennello")), "workspace.side_pen"},
                        Case{left->button(QStringLiteral("barra_gomma")), "workspace.tool_eraser"},
                        Case{side->button(QStringLiteral("side_testo")), "workspace.unified_cat_text"}}) {
    ASSERT_NE(c.button, nullptr) << c.key;
    EXPECT_TRUE(c.button->toolTip().contains(english->t(QString::fromLatin1(c.key)))) << c.key;
  }
}

// A new project nothing was drawn on has no draft on disk yet: a new language brings it
// back as the new project it is, not as a draft that cannot be read with autosave stopped.
TEST(UnifiedCanvasWorkspace, ANewLanguageOnAnUntouchedNewProjectBringsItBackReadyToDrawAndSave) {
  testing::AssetRootScope assets{testing::sourceAssets()};
  Studio studio;
  newProjectInItalian(studio, false);
  if (HasFatalFailure()) return;
  const int generation = studio.s()._progettoMontato.value().generazione;
  speak(studio, "en");
  ASSERT_TRUE(studio.settle([&] {
    return studio.s()._progettoMontato.value().generazione > generation && studio.editor() &&
           studio.editor()->state()._draftId && studio.editor()->state()._activeCanvasSize;
  }));
  studio.settle([] { return false; }, 300);
  EXPECT_FALSE(studio.editor()->state()._autosaveSuspended)
      << "it came back as a project that cannot be read";
  studio.drag();
  ASSERT_TRUE(studio.settle([&] { return studio.strokes() == 1u; }, 5000)) << "a drag draws on it";
}

// The second language comes as the first one's remount has just built the editor in the
// language before, while that switch is still running: the project comes back once more.
TEST(UnifiedCanvasWorkspace, ALanguageChosenWhileTheEditorComesBackInTheOneBeforeMountsItOnceMore) {
  testing::AssetRootScope assets{testing::sourceAssets()};
  Studio studio;
  newProjectInItalian(studio, true);
  if (HasFatalFailure()) return;
  const std::shared_ptr<const S> german = QCoro::waitFor(S::read(QStringLiteral("de")));
  int mounts = 0;
  studio.s().options.editorMounted = [&](DesignScreen& editor) {
    CanvasStateAccessors(editor.state())._tool(DrawTool::pen);
    if (++mounts == 1) AppLocalizationsScope::install(studio.workspace.get(), german);
  };
  speak(studio, "en");
  EXPECT_TRUE(studio.settle([&] {
    return mounts == 2 && studio.editor() && !studio.s()._progettoMontato.value().inCorso &&
           studio.strokes() == 1u;
  })) << "mounted "
      << mounts << " times";
  studio.settle([] { return false; }, 300);
  EXPECT_EQ(mounts, 2) << "once more for the last language, not again and again";
}

TEST(UnifiedCanvasWorkspaceKeys, EscapeClosesASectionAndWithOnlyThePortfolioLeavesTheKeyAlone) {
  Studio studio;
  studio.workspace->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(studio.workspace.get()));
  auto back = studio.container->read(canvasBackControllerProvider);
  EXPECT_FALSE(back->handleEscape()) << "started from the portfolio, showing only it";
  studio.clickNewProject();
  ASSERT_TRUE(studio.started());
  WorkspaceNavController(studio.s())._flyToSection(WorkspaceMegaSection::scuola);
  std::vector<int> closed;
  back->registerOverlay([&] { closed.push_back(1); });
  QTest::keyClick(studio.editor(), Qt::Key_Escape);
  EXPECT_EQ(closed, (std::vector<int>{1})) << "the overlay registered last closes first";
  EXPECT_TRUE(studio.shown(WorkspaceStackLayer::scuolaOverlay));
  QTest::keyClick(studio.editor(), Qt::Key_Escape);
  EXPECT_FALSE(studio.shown(WorkspaceStackLayer::scuolaOverlay));
  EXPECT_TRUE(studio.shown(WorkspaceStackLayer::portfolio))
      << "started from the portfolio: back returns to it";
}

// A new project begins with its sheet's panel beside it and nothing open: Escape then
// returns to the portfolio it was started from. With a card of the left bar open, Escape
// closes the card and the artist stays at the drawing.
TEST(UnifiedCanvasWorkspaceKeys, EscapeClosesTheLeftBarsCardBeforeItReturnsToThePortfolio) {
  Studio studio;
  showWithOneStroke(studio);
  if (HasFatalFailure()) return;
  auto* bar = studio.workspace->findChild<UnifiedLeftToolbar*>();
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(bar->button(QStringLiteral("barra_ai")), Qt::LeftButton);
  ASSERT_EQ(bar->expanded(), _LeftExpandSlot::ai);
  QTest::keyClick(studio.editor(), Qt::Key_Escape);
  EXPECT_EQ(bar->expanded(), _LeftExpandSlot::none);
  EXPECT_FALSE(studio.shown(WorkspaceStackLayer::portfolio)) << "still at the drawing";
  EXPECT_EQ(studio.strokes(), 1u);
  QTest::keyClick(studio.editor(), Qt::Key_Escape);
  EXPECT_TRUE(studio.shown(WorkspaceStackLayer::portfolio)) << "with nothing open it goes back";
  EXPECT_EQ(studio.strokes(), 1u);
}

TEST(UnifiedCanvasWorkspaceKeys, EscapeAndBackCloseTheCanvasMenuOrSheetFirstAndChooseNothing) {
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  auto back = studio.container->read(canvasBackControllerProvider);
  DesignScreen* editor = studio.editor();
  DesignScreenLayerPanel panel(editor->state());
  const std::size_t layers = CanvasStateAccessors(editor->state())._docLayers()->length();
  const auto open = [&](const char* name) {
    return studio.workspace->window()->findChild<QWidget*>(QString::fromLatin1(name));
  };

  QFuture<void> menu = panel._showLayerContextMenu(editor->mapToGlobal(QPoint(300, 300)), 0);
  ASSERT_TRUE(open("canvas_menu"));
  EXPECT_EQ(back->retainedCanvasRoutes(), 1);
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(back->retainedCanvasRoutes(), 0);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(open("canvas_menu")) << "Escape closed the menu";
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isFinished(); }, 2000));
  EXPECT_EQ(CanvasStateAccessors(editor->state())._docLayers()->length(), layers) << "nothing was chosen";

  QFuture<void> sheet = panel._showLayerContextSheet(0);
  ASSERT_TRUE(open("canvas_sheet"));
  EXPECT_TRUE(back->handleBack());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(open("canvas_sheet")) << "back closed the sheet";
  EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.isFinished(); }, 2000));
  EXPECT_EQ(studio.editor(), editor) << "and left the editor where it was";
  EXPECT_EQ(back->retainedCanvasRoutes(), 0);
}

}  // namespace
}  // namespace orv::ui
