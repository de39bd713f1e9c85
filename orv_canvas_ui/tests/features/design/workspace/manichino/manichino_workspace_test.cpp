#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QThreadPool>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_comandi_in_basso.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_extract_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_layer_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_zone.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_select_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_toolbar.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_scrittura_ora.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_snapshot_scheduler.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/workspace/manichino/tocchi_di_prova.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/json/json.h"
#include "platform/testing/fake_file_picker.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

struct NoHaptics final : Haptics {
  void impact(HapticImpact) override {}
};

struct Section {
  ManualTimerService timers{1'000'000};
  ManualFrameScheduler frames;
  NoHaptics haptics;
  ::orv::testing::FakeFilePicker picker;
  ProviderContainer container{
      std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
                                    filePickerProvider.overrideWithValue(static_cast<FilePicker*>(&picker))}};
  std::vector<QList<QByteArray>> scans;
  std::vector<QString> steps;
  int closes = 0;
  std::unique_ptr<ManichinoCraftCanvas> canvas;
  // With the engine host on, the skin painters open on a recording host.
  bool engine = false;
  int questions = 0;
  bool confirm = false;
  std::shared_ptr<metal::testing::RecordingMessenger> host =
      std::make_shared<metal::testing::RecordingMessenger>();

  void open() {
    canvas = std::make_unique<ManichinoCraftCanvas>(
        ManichinoServizi{.container = container,
                         .timers = timers,
                         .frames = frames,
                         .haptics = haptics,
                         .traccia = [this](const QString& step) { steps.push_back(step); },
                         .seguiLavoroMesh = false,
                         .apriTela =
                             [this] {
                               auto tela = std::make_shared<metal::MetalCanvasController>(host);
                               tela->initialize(ManichinoUvPaintController::kLato,
                                                ManichinoUvPaintController::kLato);
                               return std::optional(ManichinoUvPaintController::TelaSulMotore{tela, nullptr});
                             },
                         .pennelloInterno = [this] { return engine; },
                         .avviaScansione = [this](QList<QByteArray> photos) { scans.push_back(photos); },
                         .confermaCambioCorpo = [this]() -> QCoro::Task<bool> {
                           ++questions;
                           co_return confirm;
                         }},
        [this] { ++closes; }, [](WorkspaceMegaSection) {});
    canvas->resize(1000, 800);
  }
  std::shared_ptr<ManichinoSessionController> session() {
    return container.notifier(manichinoSessionProvider);
  }
  std::shared_ptr<DesignScreenBridge> bridge() { return container.read(designScreenBridgeProvider); }
  // The snapshots encode on a worker: the session is written once they are back.
  bool written() {
    return orv::testing::waitUntil([this] { return !canvas->snapshots().running(); });
  }
};

TEST(ManichinoCraftCanvas, StartsAndGoesInItsOrderAndAPendingSnapshotIsStillWrittenAsItGoes) {
  Section s;
  s.open();
  EXPECT_EQ(s.steps, (std::vector<QString>{"sessione", "ganci", "scheduler", "pittori", "luce", "corpo",
                                           "ripristino", "lavoro_mesh"}));
  EXPECT_EQ(s.canvas->rigBody().luce(), (LuceMaglia{0.65, 0.85}));
  EXPECT_EQ(s.canvas->tool(), ManichinoTool::orbit);

  // A stroke lands; its snapshot waits 250 ms, but the section goes first.
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = std::vector<StrokePoint>{StrokePoint(QPointF(10, 10)), StrokePoint(QPointF(40, 30))};
  s.canvas->rigSheets().activeLayer()->strokes.push_back(stroke);
  s.canvas->onZoneSheetsChanged();
  s.timers.advance(200 * 1000);
  EXPECT_TRUE(s.session()->state().rigLayerMaps.empty()) << "not yet";
  s.steps.clear();
  s.canvas.reset();
  EXPECT_EQ(s.steps, (std::vector<QString>{"sgancia", "ferma_scheduler", "ultimo_snapshot", "timer_decal",
                                           "corpi", "popup", "pittori", "immagini", "viste"}));
  const ManichinoSessionState saved = s.session()->state();
  ASSERT_EQ(saved.rigLayerMaps.size(), 1u);
  const std::vector<DesignLayerPtr> layers =
      OrvCanvasProjectCodec::decodeLayers(Json::array({*saved.rigLayerMaps[0]}));
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(layers[0]->strokes.size(), 1u);
  s.timers.advance(1000 * 1000);
  EXPECT_EQ(s.session()->state(), saved) << "nothing after the teardown";
}

std::size_t rigStrokesIn(const ManichinoSessionState& state) {
  if (state.rigLayerMaps.empty()) return 0;
  const std::vector<DesignLayerPtr> layers =
      OrvCanvasProjectCodec::decodeLayers(Json::array({*state.rigLayerMaps[0]}));
  return layers.empty() ? 0 : layers[0]->strokes.size();
}

// The snapshots encode on a worker; the one the teardown writes does not wait for it.
TEST(ManichinoCraftCanvas, ACloseWhileASnapshotStillEncodesWritesTheLastChangeAndTheOlderOneLeavesIt) {
  Section s;
  s.open();
  const auto draw = [&s](double x) {
    auto stroke = std::make_shared<DrawStroke>();
    stroke->points = std::vector<StrokePoint>{StrokePoint(QPointF(x, 10)), StrokePoint(QPointF(x + 30, 30))};
    s.canvas->rigSheets().activeLayer()->strokes.push_back(stroke);
    s.canvas->onZoneSheetsChanged();
  };
  draw(10);
  s.timers.advance(1000 * 1000);
  ASSERT_TRUE(s.canvas->snapshots().running()) << "the first snapshot is on its worker";
  draw(60);
  s.canvas.reset();
  EXPECT_EQ(rigStrokesIn(s.session()->state()), 2u) << "written as the section went";
  QThreadPool::globalInstance()->waitForDone();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(rigStrokesIn(s.session()->state()), 2u) << "the older snapshot came back and wrote nothing";

  // Two snapshots in a row, each on its worker: the second writes after the first.
  s.open();
  draw(110);
  s.timers.advance(1000 * 1000);
  draw(160);
  s.timers.advance(1000 * 1000);
  ASSERT_TRUE(s.written());
  EXPECT_EQ(rigStrokesIn(s.session()->state()), 4u);
}

// The editor, closing, takes the session for its last save while the section is still
// open: the section writes its last change for it at once.
TEST(ManichinoCraftCanvas, TheEditorsLastSaveHasTheSectionWriteItsLastChangeAtOnce) {
  Section s;
  s.open();
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = std::vector<StrokePoint>{StrokePoint(QPointF(10, 10)), StrokePoint(QPointF(40, 30))};
  s.canvas->rigSheets().activeLayer()->strokes.push_back(stroke);
  s.canvas->onZoneSheetsChanged();
  EXPECT_EQ(rigStrokesIn(s.session()->state()), 0u) << "the snapshot waits for its pause";
  const std::shared_ptr<ManichinoScritturaOra> now = s.container.read(manichinoScritturaOraProvider);
  now->scrivi();
  EXPECT_EQ(rigStrokesIn(s.session()->state()), 1u);
  s.canvas.reset();
  s.session()->setState(ManichinoSessionState());
  now->scrivi();
  EXPECT_EQ(s.session()->state(), ManichinoSessionState()) << "a section that went writes nothing";
}

TEST(ManichinoCraftCanvas, AFingerTapWaitsOutThePenWindowAndLandsInTheLastSnapshotWhenTheSectionGoesFirst) {
  Section s;
  s.open();
  s.canvas->chooseTool(ManichinoTool::brush);
  ManichinoZoneDrawing* drawing = s.canvas->zoneCard()->drawing();
  PointerEvent e;
  e.kind = PointerDeviceKind::touch;
  e.pointer = 3;
  e.radiusMajor = 8;
  e.position = QPointF(200, 300);
  drawing->onDrawDown(e);
  e.timeStampUs = 20'000;
  drawing->onDrawUp(e);
  ASSERT_TRUE(drawing->strokeHeld()) << "a pen could still unmask it as a palm";
  EXPECT_TRUE(s.canvas->rigSheets().activeLayer()->strokes.empty());
  s.canvas.reset();
  EXPECT_EQ(rigStrokesIn(s.session()->state()), 1u) << "the section went before the window passed";
}

TEST(ManichinoCraftCanvas, ArticulateMakesTheRigActiveAndATouchOnThePageFoldsThePanelOnce) {
  Section s;
  s.open();
  s.canvas->selectZone(ManichinoMotherZone::mesh);
  EXPECT_EQ(s.canvas->activeZone(), ManichinoMotherZone::mesh);
  const int before = s.canvas->rebuilds();
  s.canvas->selectZone(ManichinoMotherZone::mesh);
  EXPECT_EQ(s.canvas->rebuilds(), before) << "the same zone rebuilds nothing";
  s.canvas->chooseTool(ManichinoTool::articulate);
  EXPECT_EQ(s.canvas->activeZone(), ManichinoMotherZone::rig);
  EXPECT_EQ(s.canvas->rigInteract(), ManichinoInteractMode::pose);
  EXPECT_EQ(s.canvas->meshInteract(), ManichinoInteractMode::orbit3d);
  EXPECT_EQ(s.canvas->zoneCard()->inputs().interactMode, ManichinoInteractMode::pose);

  s.canvas->show();
  ASSERT_FALSE(s.canvas->toolPanelCollapsed());
  QTest::mousePress(s.canvas->page(), Qt::LeftButton, {}, QPoint(900, 700));
  EXPECT_TRUE(s.canvas->toolPanelCollapsed());
  const int folded = s.canvas->rebuilds();
  QTest::mouseRelease(s.canvas->page(), Qt::LeftButton, {}, QPoint(900, 700));
  QTest::mousePress(s.canvas->page(), Qt::LeftButton, {}, QPoint(900, 700));
  EXPECT_EQ(s.canvas->rebuilds(), folded) << "already folded: no rebuild";
  s.canvas->chooseTool(ManichinoTool::light);
  EXPECT_FALSE(s.canvas->toolPanelCollapsed()) << "a tool choice opens it again";

  s.canvas->setLight(1.5, std::nullopt);
  EXPECT_EQ(s.canvas->rigBody().luce(), (LuceMaglia{1.5, 0.85}));
  EXPECT_EQ(s.canvas->meshBody().luce(), (LuceMaglia{1.5, 0.85}));
}

TEST(ManichinoCraftCanvas, APhotoAddedToABodyThatCannotTakeAWrapLandsSelectedOnThePage) {
  Section s;
  s.open();
  s.canvas->chooseTool(ManichinoTool::brush);
  ASSERT_FALSE(s.canvas->rigBody().avvolgibile());
  QImage photo(1600, 900, QImage::Format_ARGB32);
  photo.fill(Qt::red);
  s.canvas->addImageToActiveZone(photo);
  const ImageElementPtr image = s.canvas->rigSheets().selectedImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size, QSizeF(451, 253.6875));
  EXPECT_EQ(image->position, QPointF(184.5, 413.15625));
  EXPECT_EQ(s.canvas->tool(), ManichinoTool::select);
  ASSERT_TRUE(s.written());
  EXPECT_EQ(s.session()->state().rigLayerMaps.size(), 1u) << "flushed without the debounce";
}

// The layer panel shows the active zone's layers; its edits reach the session at once.
TEST(ManichinoCraftCanvas, TheLayerPanelEditsTheActiveZoneAndTheSessionHoldsItAtOnce) {
  Section s;
  s.open();
  ManichinoLayerPanel* panel = s.canvas->layerPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->accessibleName(),
            manichinoLayerPanelTitle(QStringLiteral("workspace.manichino_zone_rig")));
  panel->addButton()->tap();
  EXPECT_EQ(s.canvas->rigSheets().layers().size(), 2u);
  ASSERT_TRUE(s.written());
  EXPECT_EQ(s.session()->state().rigLayerMaps.size(), 2u) << "written without the debounce";
  EXPECT_EQ(panel->cards().size(), 2u);

  s.canvas->selectZone(ManichinoMotherZone::mesh);
  EXPECT_EQ(s.canvas->layerPanel(), panel);
  EXPECT_EQ(panel->accessibleName(),
            manichinoLayerPanelTitle(QStringLiteral("workspace.manichino_zone_mesh")));
  ASSERT_EQ(panel->cards().size(), 1u);
  panel->addButton()->tap();
  EXPECT_EQ(s.canvas->meshSheets().layers().size(), 2u);
  EXPECT_EQ(s.canvas->rigSheets().layers().size(), 2u);
  ASSERT_TRUE(s.written());
  EXPECT_EQ(s.session()->state().meshLayerMaps.size(), 2u);
}

// A picture being placed on the body brings the decal bar up: its slider sets the
// placement's opacity, cancel drops it, apply wraps it onto the body; the bar goes with it.
TEST(ManichinoCraftCanvas, TheDecalBarAppliesOrCancelsAPlacementOnTheBody) {
  Section s;
  s.open();
  s.canvas->show();
  MagliaInterna& body = s.canvas->rigBody();
  ASSERT_TRUE(orv::testing::waitTask(body.caricaByte(
      glbDiProva(bracioDavantiAlTorso(), pngDiProva(64, 32, 0xFFFFFFFF)), "memoria:/decal.glb")));
  body.impostaCamera({0, 0, 1});
  body.misuraRiquadro(QSizeF(200, 200));
  ManichinoComandiInBasso* comandi = s.canvas->comandi();
  ASSERT_NE(comandi, nullptr);
  EXPECT_TRUE(comandi->isVisible()) << "nothing placed: the extract button";
  EXPECT_TRUE(comandi->extractButton()->isVisible());
  EXPECT_FALSE(comandi->decalBar()->isVisible());

  ASSERT_TRUE(body.iniziaPosa(pngDiProva(10, 10, 0xFF000000)));
  s.canvas->onZoneSheetsChanged();
  ManichinoDecalBar* bar = comandi->decalBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->opacitySlider()->value(), 900) << "the placement's own opacity";
  EXPECT_EQ(comandi->geometry().bottom() + 1, s.canvas->height() - 24);
  EXPECT_EQ(comandi->geometry().width(), 560);
  bar->opacitySlider()->setValue(350);
  EXPECT_DOUBLE_EQ(body.posa().op, 0.35);
  QTest::mouseClick(bar->cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(body.haDisegno());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(comandi->extractButton()->isVisible());

  ASSERT_TRUE(body.iniziaPosa(pngDiProva(10, 10, 0xFF000000)));
  s.canvas->onZoneSheetsChanged();
  ASSERT_TRUE(bar->isVisible());
  QTest::mouseClick(bar->applyButton(), Qt::LeftButton);
  for (int i = 0; i < 20 && body.haDisegno(); ++i) {
    s.timers.advance(50'000);
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(body.haDisegno());
  EXPECT_EQ(body.avvolti().size(), 1u);
  for (int i = 0; i < 20 && bar->isVisible(); ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(s.session()->state().rigAvvolgimenti.size(), 1u) << "the session keeps the wrap at once";
}

TEST(ManichinoCraftCanvas, TheBodyHooksFollowEachNewBridgeAndAForeignHookSurvivesTheTeardown) {
  Section s;
  const std::shared_ptr<DesignScreenBridge> first = s.bridge();
  s.open();
  ASSERT_TRUE(first->mannequinUndo && first->mannequinRedo);
  EXPECT_FALSE(first->mannequinUndo()) << "nothing to undo on the body: the editor's undo runs";
  auto second = std::make_shared<DesignScreenBridge>();
  s.container.notifier(designScreenBridgeProvider)->setState(second);
  EXPECT_FALSE(first->mannequinUndo) << "moved off the first bridge";
  EXPECT_FALSE(first->mannequinRedo);
  EXPECT_TRUE(second->mannequinUndo && second->mannequinRedo);
  EXPECT_EQ(s.canvas->hookedBridge(), second);
  int foreign = 0;
  second->mannequinUndo = [&foreign] {
    ++foreign;
    return true;
  };
  s.canvas.reset();
  ASSERT_TRUE(second->mannequinUndo) << "another screen's hook stays";
  EXPECT_TRUE(second->mannequinUndo());
  EXPECT_EQ(foreign, 1);
  EXPECT_FALSE(second->mannequinRedo) << "ours goes";
}

TEST(ManichinoCraftCanvas, TheRestoreTakesTheSessionsLayersAndSkipsAnImageThatCannotBeRead) {
  Section s;
  auto layer = std::make_shared<DesignLayer>();
  layer->name = QStringLiteral("Pelle");
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = std::vector<StrokePoint>{StrokePoint(QPointF(5, 5))};
  layer->strokes.push_back(stroke);
  ManichinoSessionState session;
  session.rigLayerMaps = {JsonBox(OrvCanvasProjectCodec::encodeLayers({layer})[0])};
  session.rigActiveLayerIndex = 5;
  session.meshPhotoBase64 = QStringLiteral("not base64 at all!");
  session.meshOverlayDepth = 0.8;
  s.session()->setState(session);
  s.open();
  ASSERT_EQ(s.canvas->rigSheets().layers().size(), 1u);
  EXPECT_EQ(s.canvas->rigSheets().activeIndex(), 0) << "index 5 of one layer";
  EXPECT_EQ(s.canvas->rigSheets().activeLayer()->name, QStringLiteral("Pelle"));
  EXPECT_EQ(s.canvas->meshSheets().activeLayer()->name, QStringLiteral("Layer 1")) << "no mesh layers";
  EXPECT_EQ(s.canvas->meshPhoto(), nullptr);
  s.canvas->snapshots().schedule();
  s.timers.advance(400 * 1000);
  EXPECT_DOUBLE_EQ(s.session()->state().meshOverlayDepth, 0.8) << "the rest came back";
}

TEST(ManichinoCraftCanvas, UndoOnTheBodyTakesTheLastSkinStrokeOfEitherZoneAndTheSessionKeepsIt) {
  Section s;
  s.engine = true;
  s.open();
  ManichinoUvPaintController& rig = s.canvas->rigUvPaint();
  ASSERT_TRUE(rig.usaMotore) << "the engine host runs: the skins are painted on it";
  rig.tocchi = std::make_shared<TocchiDueIsole>();
  ASSERT_TRUE(orv::testing::waitTask(rig.ensureSession()));
  s.canvas->chooseTool(ManichinoTool::brush);
  ManichinoZoneDrawing* drawing = s.canvas->zoneCard()->drawing();
  ASSERT_EQ(drawing->inputs().uvPaint, &rig);
  PointerEvent e;
  e.kind = PointerDeviceKind::mouse;
  e.pointer = 7;
  e.position = QPointF(40, 40);
  drawing->onDrawDown(e);
  for (int i = 1; i <= 6; ++i) {
    e.position = QPointF(40 + 6 * i, 40);
    drawing->onDrawMove(e);
  }
  drawing->onDrawUp(e);
  for (int i = 0; i < 5; ++i) s.frames.flushMicrotasks();
  ASSERT_EQ(rig.tratti().size(), 1u);
  EXPECT_TRUE(s.canvas->rigSheets().activeLayer()->strokes.empty());
  EXPECT_TRUE(s.canvas->puoAnnullareSulCorpo());
  EXPECT_TRUE(s.canvas->toolbar()->inputs().canUndo);

  s.canvas->selectZone(ManichinoMotherZone::mesh);
  ASSERT_TRUE(s.bridge()->mannequinUndo());
  for (int i = 0; i < 5; ++i) s.frames.flushMicrotasks();
  EXPECT_TRUE(rig.tratti().empty()) << "the mesh zone had nothing: the rig's stroke went";
  EXPECT_EQ(rig.rifare().size(), 1u);
  EXPECT_FALSE(s.bridge()->mannequinUndo()) << "nothing left: the editor undoes";
  ASSERT_TRUE(s.bridge()->mannequinRedo());
  for (int i = 0; i < 5; ++i) s.frames.flushMicrotasks();
  EXPECT_EQ(rig.tratti().size(), 1u);
  s.canvas.reset();
  EXPECT_EQ(s.session()->state().rigUvStrokeMaps.size(), 1u) << "the skin stroke is in the session";
}

TEST(ManichinoCraftCanvas, ABodySwitchAsksOnlyWithWorkOnTheRigAndTakesTheTattooButNotTheLayers) {
  Section s;
  s.open();
  orv::testing::waitTask(s.canvas->cambiaCorpo(BodySex::neutral));
  EXPECT_EQ(s.questions, 0) << "the same body: nothing asked";
  orv::testing::waitTask(s.canvas->cambiaCorpo(BodySex::female));
  EXPECT_EQ(s.questions, 0) << "an empty rig switches at once";
  EXPECT_EQ(s.session()->state().rigCorpo, QStringLiteral("female"));
  EXPECT_EQ(s.canvas->corpoRig(), BodySex::female);

  // A rig with a tattoo and a line on its layer.
  QImage tattoo(8, 8, QImage::Format_ARGB32);
  tattoo.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  tattoo.save(&buffer, "PNG");
  ManichinoSessionState session;
  session.rigTattooBase64 = QString::fromLatin1(png.toBase64());
  s.canvas.reset();
  s.session()->setState(session);
  s.open();
  ASSERT_TRUE(s.canvas->rigHaContenuto());
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = std::vector<StrokePoint>{StrokePoint(QPointF(3, 3))};
  s.canvas->rigSheets().activeLayer()->strokes.push_back(stroke);
  orv::testing::waitTask(s.canvas->cambiaCorpo(BodySex::female));
  EXPECT_EQ(s.questions, 1);
  EXPECT_EQ(s.session()->state().rigCorpo, QStringLiteral("neutral")) << "refused: nothing changed";
  EXPECT_TRUE(s.session()->state().rigTattooBase64);
  s.confirm = true;
  orv::testing::waitTask(s.canvas->cambiaCorpo(BodySex::female));
  EXPECT_EQ(s.questions, 2);
  EXPECT_EQ(s.session()->state().rigCorpo, QStringLiteral("female"));
  EXPECT_FALSE(s.canvas->rigHaContenuto());
  EXPECT_FALSE(s.session()->state().rigTattooBase64) << "the tattoo does not come back";
  EXPECT_EQ(s.canvas->rigSheets().activeLayer()->strokes.size(), 1u) << "the layers stay";
}

TEST(ManichinoToolbar, ASecondTapOnTheCurrentBrushOpensItsPopupAndDisabledUndoTakesNoTap) {
  ManualTimerService timers{1'000'000};
  NoHaptics haptics;
  int brushMenus = 0;
  int undos = 0;
  std::vector<ManichinoTool> chosen;
  ManichinoToolbarInputs in;
  in.tool = ManichinoTool::orbit;
  in.onTool = [&](ManichinoTool t) { chosen.push_back(t); };
  in.onBrushMenu = [&] { ++brushMenus; };
  in.onUndo = [&] { ++undos; };
  in.lightAzimuth = 4.0;
  ManichinoToolbar bar(in, timers, haptics);
  bar.show();
  QTest::mouseClick(bar.button(QStringLiteral("brush")), Qt::LeftButton);
  EXPECT_EQ(brushMenus, 0) << "the first tap chooses the brush";
  in.tool = ManichinoTool::brush;
  bar.setInputs(in);
  QTest::mouseClick(bar.button(QStringLiteral("brush")), Qt::LeftButton);
  EXPECT_EQ(brushMenus, 1);
  QTest::mouseClick(bar.button(QStringLiteral("eraser")), Qt::LeftButton);
  EXPECT_EQ(brushMenus, 1) << "another tool opens no popup";
  EXPECT_EQ(chosen,
            (std::vector<ManichinoTool>{ManichinoTool::brush, ManichinoTool::brush, ManichinoTool::eraser}));
  QTest::mouseClick(bar.button(QStringLiteral("undo")), Qt::LeftButton);
  EXPECT_EQ(undos, 0) << "nothing to undo";

  // The light panel: revealed forwards from 0, 123 px down, its azimuth slider at its end.
  in.tool = ManichinoTool::light;
  bar.setInputs(in);
  EXPECT_TRUE(bar.panelReveal().isAnimating());
  EXPECT_EQ(bar.expandTopOffset(), 123);
  ASSERT_TRUE(bar.azimuthSlider());
  EXPECT_DOUBLE_EQ(bar.azimuthSlider()->value() / 1000.0, 3.14);
  timers.advance(300 * 1000);
  EXPECT_DOUBLE_EQ(bar.panelReveal().value(), 1);
  in.tool = ManichinoTool::select;
  bar.setInputs(in);
  timers.advance(300 * 1000);
  EXPECT_DOUBLE_EQ(bar.panelReveal().value(), 0) << "run backwards";
  in.rigActive = false;
  bar.setInputs(in);
  EXPECT_EQ(bar.button(QStringLiteral("articulate")), nullptr);
  bar.toggleSections();
  EXPECT_EQ(bar.expandTopOffset(), 369);
}

// The select tool lays the selection layer over the zone: a drag on the shown page moves
// the image in page units and the session keeps it; another tool or a placement on the
// body takes the layer away, not the selection.
// How much darker than its ground the darkest pixel of a button is, 0 to 255.
int inkOf(QWidget* button) {
  const QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  int darkest = 0;
  int ground = 255;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int ink = 255 - qGray(image.pixel(x, y));
      darkest = std::max(darkest, ink);
      ground = std::min(ground, ink);
    }
  }
  return darkest - ground;
}

TEST(ManichinoToolbar, UndoIsDrawnAtAQuarterOfItsInkWhileThereIsNothingToUndo) {
  ManualTimerService timers{1'000'000};
  NoHaptics haptics;
  ManichinoToolbarInputs in;
  in.canUndo = true;
  ManichinoToolbar bar(in, timers, haptics);
  bar.show();
  const int enabled = inkOf(bar.button(QStringLiteral("undo")));
  in.canUndo = false;
  bar.setInputs(in);
  const int disabled = inkOf(bar.button(QStringLiteral("undo")));
  ASSERT_GT(enabled, 0);
  // 25 % of the text colour against the 80 % of an enabled button.
  EXPECT_NEAR(double(disabled) / enabled, 0.25 / 0.8, 0.06) << disabled << " of " << enabled;
}

TEST(ManichinoToolbar, TheTouchThatClosesTheBrushPopupThroughItsVeilDoesNotOpenItAgain) {
  ManualTimerService timers{1'000'000};
  NoHaptics haptics;
  int brushMenus = 0;
  ManichinoToolbarInputs in;
  in.tool = ManichinoTool::brush;
  in.onBrushMenu = [&] { ++brushMenus; };
  QWidget screen;
  screen.resize(600, 800);
  auto* bar = new ManichinoToolbar(in, timers, haptics, &screen);
  screen.show();
  // The brush popup is open: its veil lies over the whole screen, the strip under it.
  int closes = 0;
  auto* veil = new VeloPopup([&] { ++closes; }, &screen);
  veil->show();
  QTest::mouseClick(bar->button(QStringLiteral("brush")), Qt::LeftButton);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(brushMenus, 0) << "the touch that closed the popup opened it again";
  QTest::mouseClick(bar->button(QStringLiteral("brush")), Qt::LeftButton);
  EXPECT_EQ(brushMenus, 1) << "a new tap on the current brush opens it";
  delete veil;
}

TEST(ManichinoCraftCanvas, TheSelectToolMovesAnImageOnThePageAtItsScaleUntilABodyPlacementStarts) {
  Section s;
  s.open();
  s.canvas->show();
  QImage photo(1600, 900, QImage::Format_ARGB32);
  photo.fill(Qt::red);
  s.canvas->addImageToActiveZone(photo);
  ASSERT_EQ(s.canvas->tool(), ManichinoTool::select);
  ManichinoZoneCard* card = s.canvas->zoneCard();
  ManichinoZoneSelectOverlay* layer = card->selection();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->geometry(), card->cardBody()->rect());
  const double scale = card->inputs().drawing.pageScale;
  ASSERT_GT(scale, 0.1);
  ASSERT_LT(scale, 0.99) << "the page is shown smaller than its units";
  EXPECT_EQ(layer->pageScale(), scale);
  const ImageElementPtr image = s.canvas->rigSheets().selectedImage();
  ASSERT_TRUE(image);
  const QPointF centre = image->rect().center();
  const QPoint down = (centre * scale).toPoint();
  QTest::mousePress(layer, Qt::LeftButton, {}, down);
  QTest::mouseMove(layer, down + QPoint(40, 20));
  QTest::mouseRelease(layer, Qt::LeftButton, {}, down + QPoint(40, 20));
  EXPECT_NEAR(image->rect().center().x(), centre.x() + 40 / scale, 1e-9);
  EXPECT_NEAR(image->rect().center().y(), centre.y() + 20 / scale, 1e-9);
  EXPECT_EQ(card->selection(), layer) << "the rebuilds of the drag keep the same layer";
  s.timers.advance(500'000);
  ASSERT_TRUE(s.written());
  const ManichinoSessionState saved = s.session()->state();
  ASSERT_EQ(saved.rigLayerMaps.size(), 1u);
  const std::vector<DesignLayerPtr> layers =
      OrvCanvasProjectCodec::decodeLayers(Json::array({*saved.rigLayerMaps[0]}));
  ASSERT_EQ(layers.size(), 1u);
  ASSERT_EQ(layers[0]->images.size(), 1u);
  EXPECT_NEAR(layers[0]->images[0]->position.x(), image->position.x(), 1e-6);

  s.canvas->chooseTool(ManichinoTool::brush);
  EXPECT_EQ(card->selection(), nullptr);
  EXPECT_EQ(s.canvas->rigSheets().selectedImageId(), image->id) << "the selection stays in the sheets";
  s.canvas->chooseTool(ManichinoTool::select);
  ASSERT_NE(card->selection(), nullptr);

  MagliaInterna& body = s.canvas->rigBody();
  ASSERT_TRUE(orv::testing::waitTask(body.caricaByte(
      glbDiProva(bracioDavantiAlTorso(), pngDiProva(64, 32, 0xFFFFFFFF)), "memoria:/decal.glb")));
  ASSERT_TRUE(body.iniziaPosa(pngDiProva(10, 10, 0xFF000000)));
  s.canvas->onZoneSheetsChanged();
  EXPECT_EQ(card->selection(), nullptr) << "no selection layer while a design is placed on the body";
}

// The section inside a notice host, with the editor's add-image slot recorded.
struct ExtractSection {
  PortaAvvisi porta;
  Section s;
  struct Added {
    QByteArray png;
    QString name;
    double widthMm = 0;
    double heightMm = 0;
  };
  std::vector<Added> added;
  bool answer = true;
  int stencils = 0;

  ExtractSection() {
    porta.resize(1000, 800);
    s.open();
    porta.setChild(s.canvas.get());
    porta.show();
    s.bridge()->addImageAtSizeMmFromPngBytes =
        [this](const QByteArray& png, const std::optional<QString>& name, double w, double h, bool,
               const std::optional<ArtoConoCm>&) -> QFuture<bool> {
      added.push_back({png, name.value_or(QString()), w, h});
      return QtFuture::makeReadyFuture(answer);
    };
    s.bridge()->openStencilToolOnBody = [this] { ++stencils; };
  }
  ~ExtractSection() { s.canvas.reset(); }
  void pump(const std::function<bool()>& done = [] { return false; }) {
    for (int i = 0; i < 40 && !done(); ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      s.timers.advance(10'000);
      s.frames.flushMicrotasks();
    }
  }
  QWidget* menu() { return porta.findChild<QWidget*>(QStringLiteral("estrai-popup")); }
  void openMenu() {
    QTest::mouseClick(s.canvas->comandi()->extractButton(), Qt::LeftButton);
    pump([this] { return menu() != nullptr; });
  }
  void choose(const char* key) {
    QWidget* entry = menu() ? menu()->findChild<QWidget*>(QString::fromLatin1(key)) : nullptr;
    ASSERT_NE(entry, nullptr) << key;
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
    pump([this] { return menu() == nullptr; });
  }
  QString notice() const { return porta.testo(); }
  bool noticeIsError() const { return porta.errore(); }
};

QString text(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

TEST(ManichinoExtractFlow, TheMenuOffersTheUvLayoutOnlyOnAReadyBodyAndTheLayoutReachesTheEditorAt300mm) {
  ExtractSection x;
  MagliaInterna& body = x.s.canvas->rigBody();
  x.pump();
  if (!body.pronta()) {
    x.openMenu();
    ASSERT_NE(x.menu(), nullptr);
    EXPECT_NE(x.menu()->findChild<QWidget*>(QStringLiteral("estrai-stencil")), nullptr);
    EXPECT_NE(x.menu()->findChild<QWidget*>(QStringLiteral("estrai-foto")), nullptr);
    EXPECT_EQ(x.menu()->findChild<QWidget*>(QStringLiteral("estrai-uv")), nullptr) << "no ready body";
    QTest::keyClick(x.menu(), Qt::Key_Escape);
    if (CanvasDialogBarrier* barrier = topCanvasDialogBarrier(&x.porta)) barrier->dismiss();
    x.pump([&] { return x.menu() == nullptr; });
  }
  ASSERT_TRUE(orv::testing::waitTask(body.caricaByte(
      glbDiProva(bracioDavantiAlTorso(), pngDiProva(64, 32, 0xFFFFFFFF)), "memoria:/estrai.glb")));
  ASSERT_TRUE(body.pronta());

  x.openMenu();
  ASSERT_NE(x.menu(), nullptr);
  EXPECT_LE(x.menu()->width(), 360);
  x.choose("estrai-uv");
  x.pump([&] { return !x.added.empty(); });
  ASSERT_EQ(x.added.size(), 1u);
  EXPECT_EQ(x.added[0].name, QStringLiteral("UV rig"));
  EXPECT_DOUBLE_EQ(x.added[0].widthMm, 300);
  EXPECT_DOUBLE_EQ(x.added[0].heightMm, 150) << "a 64 × 32 skin";
  EXPECT_EQ(QImage::fromData(x.added[0].png).size(), QSize(64, 32));
  x.pump();
  EXPECT_EQ(x.notice(), text("design.added_to_canvas"));
  EXPECT_EQ(x.s.closes, 1) << "the section closes";
  EXPECT_EQ(x.porta.findChild<QWidget*>(QStringLiteral("estrai-attesa")), nullptr) << "the wait is over";

  // The editor did not take it, or there is no editor: an error and the section stays.
  for (const bool slot : {true, false}) {
    x.answer = false;
    if (!slot) x.s.bridge()->addImageAtSizeMmFromPngBytes = nullptr;
    x.openMenu();
    x.choose("estrai-uv");
    x.pump();
    EXPECT_EQ(x.notice(), text("workspace.estrai_non_aggiunto")) << slot;
    EXPECT_TRUE(x.noticeIsError());
    EXPECT_EQ(x.s.closes, 1) << "still open";
  }
  EXPECT_EQ(x.added.size(), 2u) << "the slot was asked once more, then there was none";
}

TEST(ManichinoExtractFlow, TheStencilEntryClosesTheSectionAndOpensTheStencilOnTheBody) {
  ExtractSection x;
  x.openMenu();
  x.choose("estrai-stencil");
  x.pump();
  EXPECT_EQ(x.s.closes, 1);
  EXPECT_EQ(x.stencils, 1);
  EXPECT_TRUE(x.added.empty());
}

TEST(ManichinoExtractFlow, APhotoPieceMeasuredOnTheMeshPhotoReachesTheEditorAtItsSize) {
  ManichinoSessionState session;
  QImage photo(2000, 1500, QImage::Format_RGB32);
  photo.fill(0xFF336699);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  photo.save(&buffer, "PNG");
  session.meshPhotoBase64 = QString::fromLatin1(png.toBase64());
  ExtractSection x;
  x.s.canvas.reset();
  x.s.session()->setState(session);
  x.s.open();
  x.porta.setChild(x.s.canvas.get());
  ASSERT_NE(x.s.canvas->meshPhoto(), nullptr);
  x.openMenu();
  x.choose("estrai-foto");
  auto* overlay = x.porta.findChild<ManichinoExtractOverlay*>(QStringLiteral("estrai-foto-popup"));
  ASSERT_NE(overlay, nullptr);
  overlay->campoCm()->setText(QStringLiteral("10"));
  QTest::mouseClick(overlay->tastoMetti(), Qt::LeftButton);
  x.pump([&] { return !x.added.empty(); });
  ASSERT_EQ(x.added.size(), 1u);
  EXPECT_EQ(x.added[0].name, text("workspace.extract_layer_name"));
  EXPECT_DOUBLE_EQ(x.added[0].widthMm, 100);
  EXPECT_DOUBLE_EQ(x.added[0].heightMm, 75);
  EXPECT_EQ(QImage::fromData(x.added[0].png).size(), QSize(800, 600));
  x.pump();
  EXPECT_EQ(x.s.closes, 1);

  // Cancel: nothing is added and the section stays.
  x.openMenu();
  x.choose("estrai-foto");
  overlay = x.porta.findChild<ManichinoExtractOverlay*>(QStringLiteral("estrai-foto-popup"));
  ASSERT_NE(overlay, nullptr);
  QTest::mouseClick(overlay->findChild<QPushButton*>(QStringLiteral("estrai-foto-annulla")), Qt::LeftButton);
  x.pump();
  EXPECT_EQ(x.porta.findChild<ManichinoExtractOverlay*>(QStringLiteral("estrai-foto-popup")), nullptr);
  EXPECT_EQ(x.added.size(), 1u);
  EXPECT_EQ(x.s.closes, 1);
}

TEST(ManichinoAiFlows, SixPhotosSendTheFirstFourAndAPlacedMeshOpensInTheMeshZoneAtOnce) {
  ExtractSection x;
  std::vector<PickedFile> six;
  for (int i = 0; i < 6; ++i) {
    six.push_back(PickedFile{QStringLiteral("f%1.png").arg(i), std::nullopt, QByteArray(1, char('a' + i))});
  }
  x.s.picker.imageAnswers.push_back(six);
  orv::testing::waitTask(x.s.canvas->_generateMeshFromGalleryImages());
  ASSERT_EQ(x.s.scans.size(), 1u);
  EXPECT_EQ(x.s.scans[0], (QList<QByteArray>{"a", "b", "c", "d"}));
  EXPECT_EQ(x.notice(), text("design.ai_mesh_background"));
  orv::testing::waitTask(x.s.canvas->_generateMeshFromGalleryImages());
  EXPECT_EQ(x.s.scans.size(), 1u) << "no photo picked: no job";

  ManichinoAiMeshItem item;
  item.id = QStringLiteral("m1");
  item.usdzPath = QStringLiteral("memoria:/m1.usdz");
  x.s.canvas->_placeMeshFromAiBar(item);
  EXPECT_EQ(x.s.canvas->activeZone(), ManichinoMotherZone::mesh);
  EXPECT_EQ(x.s.canvas->meshUsdzPath(), item.usdzPath);
  x.pump();
  EXPECT_EQ(x.s.session()->state().meshUsdzPath, item.usdzPath) << "the session holds it at once";

  x.s.canvas->_openMeshScanCamera();
  EXPECT_EQ(x.s.container.read(preferredStencilCameraModeProvider), QStringLiteral("scan3d"));
  EXPECT_TRUE(x.s.container.read(stencilLiveCameraProvider));
}

TEST(ManichinoAiFlows, TheBarFollowsTheSessionsItemsAndTheRunningJob) {
  ManichinoSessionState session;
  ManichinoAiMeshItem item;
  item.id = QStringLiteral("m1");
  item.usdzPath = QStringLiteral("memoria:/m1.usdz");
  item.kind = QStringLiteral("human");
  session.aiItems = {item};
  Section s;
  s.session()->setState(session);
  s.open();
  ManichinoAiBar* bar = s.canvas->aiBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isVisible()) << "the page lists the rig zone alone";
  ASSERT_EQ(bar->rows().size(), 1u);
  EXPECT_EQ(bar->rows()[0].id, QStringLiteral("m1"));
  AiMeshJobState job;
  job.status = AiMeshJobStatus::running;
  job.kind = AiMeshJobKind::human;
  job.progress = 0.5;
  const ManichinoAiBarInputs in = s.canvas->_barraCorpi(job);
  EXPECT_EQ(in.runningLabel, text("design.mannequin_ai_human"));
  EXPECT_EQ(in.runningKind, QStringLiteral("human"));
  job.status = AiMeshJobStatus::done;
  EXPECT_FALSE(s.canvas->_barraCorpi(job).runningLabel) << "only while it runs";
  in.onRemove(QStringLiteral("m1"));
  EXPECT_TRUE(s.session()->state().aiItems.empty());
}

}  // namespace
}  // namespace orv::ui
