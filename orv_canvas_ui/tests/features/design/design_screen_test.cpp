#include "orv_canvas_ui/src/features/design/design_screen.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/canvas_lifecycle_controller.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_app_lifecycle_flusher.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using testing::waitDone;

// The darkest channel of a pixel: ink is dark, paper and scene are light.
int darkness(QRgb pixel) {
  return 255 - std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

int inkPixelsAlong(const QImage& frame, QPoint from, QPoint to) {
  int ink = 0;
  for (int x = from.x(); x <= to.x(); ++x) {
    for (int dy = -3; dy <= 3; ++dy) {
      if (darkness(frame.pixel(x, from.y() + dy)) > 128) ++ink;
    }
  }
  return ink;
}

struct ScreenFixture {
  AppContainer app;
  ManualTimerService timers{1'700'000'000'000'000};
  std::unique_ptr<DesignScreen> screen;

  explicit ScreenFixture(DesignScreen::Ids ids = {}) {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    screen = std::make_unique<DesignScreen>(std::move(services), std::move(ids));
    screen->resize(900, 700);
    screen->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    // The frame after the first layout frames the sheet.
    app.frames.pumpFrame();
  }
  DesignScreenState& state() { return screen->state(); }
  DesignCanvasArea& area() { return screen->canvasArea(); }
  // A point of the sheet in the canvas area, `offset` from the sheet's top-left.
  QPoint onSheet(QPointF offset) {
    return DesignScreenBridgeZones(state())._sceneToCanvasViewport(offset).toPoint();
  }
};

TEST(DesignScreen, MountedAloneItShowsTheWhiteMotherSheetWithOneLayer) {
  ScreenFixture f;
  CanvasStateAccessors a(f.state());
  ASSERT_EQ(a._layers()->length(), 1u);
  EXPECT_EQ(a._tool(), DrawTool::pan);
  const QImage frame = f.area().grab().toImage();
  EXPECT_EQ(frame.pixel(f.onSheet({20, 20})), 0xFFFFFFFFu);
  EXPECT_NE(frame.pixel(2, 2), 0xFFFFFFFFu) << "the scene around the sheet is grey";
}

TEST(DesignScreen, TheSheetCardShowsOverTheCanvasWhileAskedForAndItsChoiceResizesTheEditorSheet) {
  ScreenFixture f;
  DesignScreenState& s = f.state();
  EXPECT_FALSE(f.screen->findChild<QWidget*>(QStringLiteral("scheda_foglio")));
  const QSizeF before = s._sheetPaintSize;
  s._sheetSizeRequest.setValue(SheetSizeRequest{297, 300, 210});
  auto* card = f.screen->findChild<QWidget*>(QStringLiteral("scheda_foglio"));
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->isVisible());
  EXPECT_NEAR(card->geometry().center().x(), f.screen->width() / 2, 1) << "centred over the canvas";
  EXPECT_NEAR(card->geometry().center().y(), f.screen->height() / 2, 1);

  QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("foglio_quadrato")), Qt::LeftButton);
  QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("foglio_dpi_150")), Qt::LeftButton);
  EXPECT_EQ(s._docWidthMm, 210) << "nothing reaches the sheet before apply";
  QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("foglio_applica")), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_FALSE(s._sheetSizeRequest.value()) << "applying closes the card";
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(s)._activeCanvasSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->puntiPerPollice, 150);
  EXPECT_EQ(sheet->docWidthMm, 210.0);
  EXPECT_EQ(sheet->docHeightMm, 210.0);
  // The editor's sheet is laid out at its zone's canvas, the size its exports are made at:
  // the A4 canvas, since a 210 mm square is no larger than A4.
  EXPECT_EQ(s._sheetPaintSize, DesignScreenFloatingSheets(s)._zoneCanvasSizeForBounds(
                                   WorkspaceMegaSection::editor, s._spazioDeiFogli));
  EXPECT_EQ(s._sheetPaintSize, before);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f.screen->findChild<QWidget*>(QStringLiteral("scheda_foglio")));

  // Closing takes the card away and changes nothing.
  s._sheetSizeRequest.setValue(SheetSizeRequest{210, 150, 210});
  card = f.screen->findChild<QWidget*>(QStringLiteral("scheda_foglio"));
  ASSERT_TRUE(card);
  QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("foglio_a3")), Qt::LeftButton);
  QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("foglio_chiudi")), Qt::LeftButton);
  EXPECT_FALSE(s._sheetSizeRequest.value());
  EXPECT_EQ(sheet->docHeightMm, 210.0);
}

TEST(DesignScreen, AMouseDragOnTheSheetDrawsOneStrokeThatStaysInk) {
  ScreenFixture f;
  CanvasStateAccessors(f.state())._tool(DrawTool::pen);
  const QPoint from = f.onSheet({60, 120});
  const QPoint to = f.onSheet({260, 120});
  QTest::mousePress(&f.area(), Qt::LeftButton, {}, from);
  for (int i = 1; i <= 20; ++i) {
    f.timers.advance(8000);
    QTest::mouseMove(&f.area(), from + (to - from) * i / 20);
  }
  QTest::mouseRelease(&f.area(), Qt::LeftButton, {}, to);
  const DesignLayerPtr layer = (*CanvasStateAccessors(f.state())._layers())[0];
  ASSERT_EQ(layer->strokes.size(), 1u);
  // The stroke lies where the pointer went, in the sheet's coordinates.
  EXPECT_NEAR(layer->strokes[0]->points.front().position().x(), 60, 2);
  EXPECT_NEAR(layer->strokes[0]->points.front().position().y(), 120, 2);
  QApplication::processEvents();
  const QImage frame = f.area().grab().toImage();
  EXPECT_GT(inkPixelsAlong(frame, from + QPoint(10, 0), to - QPoint(10, 0)), 150);
  EXPECT_EQ(inkPixelsAlong(frame, from + QPoint(10, 80), to + QPoint(-10, 80)), 0) << "ink only on its line";
}

// The stores of one storage namespace, with the stroke count a test reads back.
struct Stores : testing::EditorStores {
  // The strokes of the first layer of the stored draft; none when it cannot be read.
  std::optional<std::size_t> storedStrokes(const QString& draftId) {
    const auto load = reopen(draftId);
    if (!load) return std::nullopt;
    return (*load->sheets[0]->layers)[0]->strokes.size();
  }
};

void addStroke(DesignScreenState& s) {
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = {StrokePoint(QPointF(1, 2), 0.5), StrokePoint(QPointF(30, 40), 1)};
  (*s._doc().activeSheetLayers())[0]->strokes.push_back(stroke);
}

TEST(DesignScreenLifecycle, StartUpThenFirstFrameThenDisposeInTheirOrder) {
  Stores stores;
  AppContainer app;
  ManualTimerService timers{1'700'000'000'123'456};
  DesignScreenServices services = designScreenServicesOf(app.container);
  services.timers = &timers;
  auto screen = std::make_unique<DesignScreen>(std::move(services), DesignScreen::Ids{}, nullptr,
                                               [&](DesignScreenState& s) { stores.attach(s); });
  DesignScreenState& s = screen->state();
  CanvasStateAccessors a(s);
  // Start-up: the starting tools are set and the pen has its colour, yet no id to save into.
  EXPECT_EQ(a._tool(), DrawTool::pan);
  EXPECT_EQ(a._brushId(), QStringLiteral("vector.classic"));
  EXPECT_DOUBLE_EQ(a._penWidth(), 2.8);
  EXPECT_EQ(a._toolState().penColor, 0xFF12121Au);
  EXPECT_FALSE(s._draftId);
  addStroke(s);
  EXPECT_FALSE(DesignScreenDrafts(s)._flushDraftAutoSave().isRunning()) << "nothing to save into yet";
  // The first frame names the draft after the time in microseconds.
  app.frames.pumpFrame();
  EXPECT_EQ(s._draftId, QStringLiteral("1700000000123456"));
  // Closing the screen saves once more, into that draft.
  screen.reset();
  QDeadlineTimer deadline(30000);
  while (!stores.storedStrokes(QStringLiteral("1700000000123456")) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(stores.storedStrokes(QStringLiteral("1700000000123456")), 1u);
}

// A state shared as the widget shares it, with a draft in the temporary stores.
struct SharedEditor {
  Stores stores;
  AppContainer app;
  ManualTimerService timers;
  std::shared_ptr<DesignScreenState> state;

  SharedEditor() {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    state = std::make_shared<DesignScreenState>(std::move(services));
    stores.attach(*state);
    state->_draftId = QStringLiteral("1700000000000000");
    CanvasLifecycleController(*state).initState();
  }
  void linkClient(const QString& id) { app.container.notifier(linkedDesignClientIdProvider)->setState(id); }
  QString storedClient() {
    const std::vector<Json> rows = stores.drafts.loadEntries();
    if (rows.empty() || !rows[0].contains("clientId")) return {};
    return QString::fromStdString(rows[0]["clientId"].get<std::string>());
  }
};

TEST(DesignScreenLifecycle, DisposeSavesThenReleasesTheCaches) {
  SharedEditor e;
  addStroke(*e.state);
  e.state->_layerCache.insert(QStringLiteral("l"), QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
  QFuture<void> finalSave = CanvasLifecycleController(*e.state).dispose(e.state);
  EXPECT_FALSE(e.state->_mounted());
  EXPECT_FALSE(finalSave.isFinished());
  EXPECT_EQ(e.state->_layerCache.size(), 1) << "the caches stay until the save has ended";
  waitDone(finalSave);
  QCoreApplication::processEvents();
  EXPECT_TRUE(e.state->_layerCache.isEmpty());
  EXPECT_EQ(e.stores.storedStrokes(*e.state->_draftId), 1u);
}

TEST(DesignScreenLifecycle, DisposeDuringASaveSavesAgainAfterItWithTheClientTakenAtTheStart) {
  SharedEditor e;
  e.linkClient(QStringLiteral("  client-7 "));
  addStroke(*e.state);
  const QFuture<void> running = DesignScreenDrafts(*e.state)._flushDraftAutoSave();
  ASSERT_TRUE(e.state->_runningSave);
  addStroke(*e.state);  // after the running save took its snapshot
  QFuture<void> finalSave = CanvasLifecycleController(*e.state).dispose(e.state);
  EXPECT_FALSE(e.app.container.read(linkedDesignClientIdProvider)) << "the link is dropped at once";
  waitDone(finalSave);
  EXPECT_TRUE(running.isFinished());
  EXPECT_EQ(e.stores.storedStrokes(*e.state->_draftId), 2u);
  EXPECT_EQ(e.storedClient(), QStringLiteral("client-7"));
}

TEST(DesignScreenLifecycle, TheLastSaveWritesTheThumbnailOfTheLastDrawingEvenWhenClosedDuringASave) {
  for (const bool duringASave : {false, true}) {
    SCOPED_TRACE(duringASave ? "closed while a save runs" : "closed at rest");
    SharedEditor e;
    DesignScreenState* state = e.state.get();
    e.state->_exportThumbnail = [state](int side) {
      return DesignScreenExport(*state)._exportThumbnail(side);
    };
    // As in the studio, the brushes were loaded long before the editor closes.
    orv::waitForTask(DesignScreenExport(*state)._ensureBrushRegistryForExport(nullptr));
    addStroke(*e.state);
    if (duringASave) {
      [[maybe_unused]] QFuture<void> running = DesignScreenDrafts(*e.state)._flushDraftAutoSave();
      ASSERT_TRUE(e.state->_runningSave);
    }
    // A wide stroke drawn last makes the last thumbnail wide; the first one is not.
    auto wide = std::make_shared<DrawStroke>();
    wide->points = {StrokePoint(QPointF(150, 20), 1), StrokePoint(QPointF(260, 30), 1)};
    (*e.state->_doc().activeSheetLayers())[0]->strokes.push_back(wide);
    DesignScreenDrafts(*e.state).scheduleDraftAutoSave();
    waitDone(CanvasLifecycleController(*e.state).dispose(e.state));
    QImage thumb(
        QString::fromStdString((e.stores.drafts.draftDirectory(*e.state->_draftId) / "thumb.png").string()));
    ASSERT_FALSE(thumb.isNull());
    EXPECT_GT(double(thumb.width()) / thumb.height(), 1.8);
    EXPECT_EQ(e.stores.storedStrokes(*e.state->_draftId), 2u);
  }
}

TEST(DesignScreenLifecycle, APauseSavesNowButNotOnceDisposeBegan) {
  SharedEditor e;
  addStroke(*e.state);
  DesignScreenDrafts(*e.state).scheduleDraftAutoSave();
  e.state->_lifecycleFlusher->paused();
  ASSERT_TRUE(e.state->_runningSave) << "the pause does not wait for the quiet period";
  waitDone(*e.state->_runningSave);
  EXPECT_EQ(e.stores.storedStrokes(*e.state->_draftId), 1u);
  EXPECT_EQ(e.timers.pendingCount(), 2)
      << "only the memory tick and the return of freed memory are left; the autosave timer is cancelled";

  auto flusher = e.state->_lifecycleFlusher;
  addStroke(*e.state);
  waitDone(CanvasLifecycleController(*e.state).dispose(e.state));
  flusher->paused();
  flusher->memoryPressure();
  QCoreApplication::processEvents();
  EXPECT_EQ(e.stores.storedStrokes(*e.state->_draftId), 2u) << "the final save only";
}

TEST(DesignScreenLifecycle, APencilDoubleTapTogglesTheEraserWhenTheChoiceIsOn) {
  struct Case {
    DrawTool before;
    metal::PencilTapPreference preference;
    bool choiceOn;
    DrawTool after;
  };
  MemoryPreferences prefs;
  TenantPrefs tenant{prefs, [] { return std::optional<QString>("ns"); }};
  MatitaPreferenze matita(tenant);
  for (const Case& c :
       {Case{DrawTool::eraser, metal::PencilTapPreference::switchEraser, true, DrawTool::pen},
        Case{DrawTool::pen, metal::PencilTapPreference::switchEraser, true, DrawTool::eraser},
        Case{DrawTool::select, metal::PencilTapPreference::showColorPalette, true, DrawTool::eraser},
        Case{DrawTool::pen, metal::PencilTapPreference::ignore, true, DrawTool::pen},
        Case{DrawTool::pen, metal::PencilTapPreference::switchEraser, false, DrawTool::pen}}) {
    DesignScreenState state{DesignScreenServices{}};
    state._matitaPreferenze = &matita;
    matita.doppioToccoGomma.setValue(c.choiceOn);
    CanvasStateAccessors(state)._tool(c.before);
    CanvasLifecycleController(state)._onApplePencilDoubleTap(c.preference);
    EXPECT_EQ(CanvasStateAccessors(state)._tool(), c.after)
        << drawToolName(c.before).toStdString() << " " << int(c.preference) << " " << c.choiceOn;
  }
}

TEST(DesignScreenLifecycle, TheStylusReachesTheEditorFromStartUpUntilDispose) {
  SharedEditor e;
  const metal::MethodCall tap{"doubleTap", Json{{"action", "switchEraser"}}};
  CanvasStateAccessors(*e.state)._tool(DrawTool::pen);
  metal::ApplePencilDoubleTap::handleCall(tap);
  EXPECT_EQ(CanvasStateAccessors(*e.state)._tool(), DrawTool::eraser);
  waitDone(CanvasLifecycleController(*e.state).dispose(e.state));
  EXPECT_EQ(e.state->_pencilTapListener, 0u);
  EXPECT_EQ(e.state->_pencilSqueezeListener, 0u);
  // A disposed editor is no longer called, so a later screen's listener is the only one.
  CanvasStateAccessors(*e.state)._tool(DrawTool::pen);
  metal::ApplePencilDoubleTap::handleCall(tap);
  metal::ApplePencilDoubleTap::handleCall({"squeeze", Json{{"x", 10}, {"y", 20}}});
  EXPECT_EQ(CanvasStateAccessors(*e.state)._tool(), DrawTool::pen);
}

TEST(DesignScreenLifecycle, ThePenGetsItsColourOnlyOnTheFirstDependencies) {
  DesignScreenState state{DesignScreenServices{}};
  CanvasLifecycleController(state).didChangeDependencies();
  CanvasStateAccessors(state)._penColor(0xFF00FF00u);
  CanvasLifecycleController(state).didChangeDependencies();
  EXPECT_EQ(CanvasStateAccessors(state)._toolState().penColor, 0xFF00FF00u);
}

}  // namespace
}  // namespace orv::ui
