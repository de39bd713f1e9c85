#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <limits>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/brush_registry_load.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

using testing::waitDone;

namespace fs = std::filesystem;

// Editors opened one after another on the same draft of a temporary data root.
class ProjectLoadTest : public ::testing::Test, public testing::EditorStores {
 protected:
  std::unique_ptr<DesignScreenState> editor(std::optional<QString> draft = kDraft) {
    DesignScreenServices services;
    services.timers = &timers;
    auto s = std::make_unique<DesignScreenState>(std::move(services));
    attach(*s);
    s->draftId = draft;
    s->_loadPending = draft.has_value();
    return s;
  }
  static void draw(DesignScreenState& s) {
    auto stroke = std::make_shared<DrawStroke>();
    stroke->points = {StrokePoint(QPointF(1, 2), 0.5), StrokePoint(QPointF(30, 40), 1)};
    (*s._doc().activeSheetLayers())[0]->strokes.push_back(stroke);
    DesignScreenDrafts(s).scheduleDraftAutoSave();
  }
  void save(DesignScreenState& s) {
    waitDone(DesignScreenDrafts(s)._flushDraftAutoSave());
    for (int i = 0; i < 50 && (s._runningSave || s._queuedSave); ++i) {
      if (s._runningSave) waitDone(*s._runningSave);
      if (s._queuedSave) waitDone(*s._queuedSave);
    }
  }
  fs::path folder() { return drafts.draftDirectory(kDraft); }
  // A draft saved by a first editor with one stroke; its manifest's bytes.
  std::string savedDraftWithAStroke() {
    auto first = editor(std::nullopt);
    first->_draftId = kDraft;
    draw(*first);
    save(*first);
    return orv::testing::readFileBytes(folder() / "manifest.json");
  }
  static bool leftBreadcrumb(const QString& phase) {
    const auto& crumbs = SessionSentinel::recentBreadcrumbs();
    return std::any_of(crumbs.begin(), crumbs.end(), [&](const auto& b) { return b.phase == phase; });
  }
  static int strokes(DesignScreenState& s) { return int((*s._doc().activeSheetLayers())[0]->strokes.size()); }

  static inline const QString kDraft = QStringLiteral("1765000000000000");
  ManualTimerService timers;
};

TEST_F(ProjectLoadTest, ABlankDraftWritesTheTopLevelKeysInTheirOrder) {
  auto first = editor(std::nullopt);
  first->_draftId = kDraft;
  draw(*first);
  const EncodedProject encoded = DesignScreenSessionPersistence(*first)._encodeProjectJson(nullptr);
  ASSERT_TRUE(encoded.status.ok());
  const Json root = Json::parse(encoded.json.toStdString());
  std::vector<std::string> keys;
  for (const auto& [key, value] : root.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"v", "docWidthMm", "docHeightMm", "activeSheetIndex", "sheets",
                                            "session", "mannequinWorkshop"}));
  BlobWriter writer = [](const QString& ref, const QByteArray&) { return BlobWrite{Status::success(), ref}; };
  const Json bundle =
      Json::parse(DesignScreenSessionPersistence(*first)._encodeProjectJson(&writer).json.toStdString());
  EXPECT_EQ(bundle.begin().key(), "v");
  EXPECT_EQ(std::next(bundle.begin()).key(), "format");
  EXPECT_EQ(bundle["format"], "bundle");
}

TEST_F(ProjectLoadTest, ASavedDraftOpensWithItsSessionAndRecords) {
  auto first = editor(std::nullopt);
  first->_draftId = kDraft;
  CanvasStateAccessors a(*first);
  a._symmetryAxes(6);
  a._symmetryAngle(0.5);
  first->_symmetryCenter = QPointF(12, 34);
  CaptureRecord capture;
  capture.id = QStringLiteral("c1");
  capture.kind = QStringLiteral("finalPhoto");
  capture.file = QStringLiteral("captures/c1.jpg");
  first->_captureRecords.put(capture.id, capture);
  draw(*first);
  save(*first);

  auto second = editor();
  EXPECT_TRUE(QCoro::waitFor(DesignScreenDrafts(*second)._loadDraftProjectIfNeeded()));
  EXPECT_EQ(strokes(*second), 1);
  EXPECT_EQ(CanvasStateAccessors(*second)._symmetryAxes(), 6);
  EXPECT_DOUBLE_EQ(CanvasStateAccessors(*second)._symmetryAngle(), 0.5);
  EXPECT_EQ(second->_symmetryCenter, QPointF(12, 34));
  ASSERT_NE(second->_captureRecords.find(QStringLiteral("c1")), nullptr);
  EXPECT_EQ(second->_draftId, kDraft);
  EXPECT_TRUE(second->_viewportRestored);
  EXPECT_EQ(second->_thumbnailSavedFor, kDraft);
  EXPECT_EQ((*second->_doc().sheets())[0]->name, QStringLiteral("Editor"));
}

TEST_F(ProjectLoadTest, NothingSavesBetweenMountAndTheEndOfTheLoad) {
  const std::string saved = savedDraftWithAStroke();
  auto second = editor();
  second->_draftId = kDraft;  // even with the id known, the load has not ended
  draw(*second);
  timers.advance(5'000'000);
  save(*second);
  EXPECT_EQ(orv::testing::readFileBytes(folder() / "manifest.json"), saved);
}

TEST_F(ProjectLoadTest, AnOpenStillReadingItsFilesSavesNothingOverTheProject) {
  const std::string saved = savedDraftWithAStroke();
  auto second = editor();
  second->_loadPending = false;  // as the editor mounts: the open itself holds the saves
  second->_draftId = kDraft;
  QCoro::Task<bool> loading = DesignScreenDrafts(*second)._loadDraftProjectIfNeeded();
  ASSERT_FALSE(loading.isReady()) << "the open waits for its files";
  draw(*second);
  timers.advance(5'000'000);
  save(*second);
  EXPECT_EQ(orv::testing::readFileBytes(folder() / "manifest.json"), saved);
  EXPECT_TRUE(QCoro::waitFor(std::move(loading)));
  EXPECT_FALSE(second->_loadPending);
  EXPECT_EQ(strokes(*second), 1) << "the project's own stroke";
}

// The project's files are read and decoded while the editor's brushes still load; the open
// waits for them only to apply what it read.
TEST_F(ProjectLoadTest, AnOpenReadsItsProjectWhileTheBrushesStillLoad) {
  savedDraftWithAStroke();
  auto second = editor();
  QPromise<void> brushes;
  brushes.start();
  BrushRegistryLoad::of(*second)->load = brushes.future();
  QCoro::Task<bool> loading = DesignScreenDrafts(*second)._loadDraftProjectIfNeeded();
  // Until the open's workers are done and their answers taken.
  QDeadlineTimer deadline(10000);
  for (int idle = 0; idle < 5 && !deadline.hasExpired();) {
    QCoreApplication::processEvents();
    idle = QThreadPool::globalInstance()->activeThreadCount() == 0 ? idle + 1 : 0;
    QThread::msleep(10);
  }
  EXPECT_FALSE(loading.isReady()) << "the open waits for the brushes";
  EXPECT_TRUE(second->_loadPending);
  EXPECT_EQ(strokes(*second), 0) << "nothing applied before the brushes are in";
  // Gone from the disk now: what the open shows is what it read meanwhile.
  fs::remove_all(folder());
  brushes.finish();
  EXPECT_TRUE(QCoro::waitFor(std::move(loading)));
  EXPECT_FALSE(second->_loadPending);
  EXPECT_EQ(strokes(*second), 1) << "the project's own stroke";
}

// A stroke drawn on the blank sheet while the open still reads its files writes no history
// log into the project's folder: the project's own history is there after the open.
TEST_F(ProjectLoadTest, AStrokeDuringASlowOpenLeavesTheProjectsHistoryLogAlone) {
  savedDraftWithAStroke();
  auto own = std::make_shared<DrawStroke>();
  own->points = {StrokePoint(QPointF(1, 2), 0.5), StrokePoint(QPointF(30, 40), 1)};
  CanvasHistoryStore store(AtomicWriteQueue::instance());
  QFuture<CanvasHistoryStore::Written> writing = store.writeLog(
      folder(), {CanvasCommands::strokeAdd(0, QStringLiteral("own"), false, std::nullopt, {own})});
  waitDone(QFuture<void>(writing));
  ASSERT_TRUE(writing.result().status.ok());
  const fs::path log = CanvasHistoryStore::_logPath(folder());
  const std::string projectsLog = orv::testing::readFileBytes(log);

  auto second = editor();
  second->_loadPending = false;  // as the editor mounts: the open itself holds the writes
  second->_typedHistoryOn = true;
  QCoro::Task<bool> loading = DesignScreenDrafts(*second)._loadDraftProjectIfNeeded();
  ASSERT_FALSE(loading.isReady()) << "the open waits for its files";
  auto blank = std::make_shared<DrawStroke>();
  blank->points = {StrokePoint(QPointF(5, 5), 1), StrokePoint(QPointF(9, 9), 1)};
  DesignScreenTypedHistory(*second)._commitTyped(
      CanvasCommands::strokeAdd(0, QStringLiteral("blank"), false, std::nullopt, {blank}), [] {}, [] {});
  timers.advance(1'000'000);
  QDeadlineTimer deadline(10000);
  while (second->_historyLogFlushing && !deadline.hasExpired()) QCoreApplication::processEvents();
  EXPECT_EQ(orv::testing::readFileBytes(log), projectsLog) << "during the open";
  ASSERT_TRUE(QCoro::waitFor(std::move(loading)));
  timers.advance(1'000'000);
  while (second->_historyLogFlushing && !deadline.hasExpired()) QCoreApplication::processEvents();
  EXPECT_EQ(orv::testing::readFileBytes(log), projectsLog) << "after the open";
}

TEST_F(ProjectLoadTest, ACorruptManifestOpensFromItsBackup) {
  auto first = editor(std::nullopt);
  first->_draftId = kDraft;
  draw(*first);
  save(*first);
  draw(*first);
  save(*first);  // the first save is now the backup
  orv::testing::writeFileBytes(folder() / "manifest.json", "{ not json");
  auto second = editor();
  EXPECT_TRUE(QCoro::waitFor(DesignScreenDrafts(*second)._loadDraftProjectIfNeeded()));
  EXPECT_EQ(strokes(*second), 1);
  EXPECT_TRUE(leftBreadcrumb(QStringLiteral("load.recovered_bak")));
  EXPECT_FALSE(second->_thumbnailSavedFor.has_value());  // not the main file: the thumbnail is stale
}

// The main file is decoded before anything checks that it holds JSON; when it does not
// decode, the load takes the road it always took: a main file that holds no JSON (or is
// cut short) gives its backup through the store, one that holds JSON but no project gives
// it through the editor's own backup read.
TEST_F(ProjectLoadTest, AMainFileThatDoesNotDecodeOpensFromItsBackupAsBefore) {
  auto first = editor(std::nullopt);
  first->_draftId = kDraft;
  draw(*first);
  save(*first);
  draw(*first);
  save(*first);  // two strokes in the main file, one in the backup
  const std::string saved = orv::testing::readFileBytes(folder() / "manifest.json");
  const struct {
    const char* name;
    std::string main;
    int strokes;
    const char* logged;  // the recovery's log line, or none
  } cases[] = {
      {"no JSON", "{ not json", 1, "[store] recupero da backup: "},
      {"cut short inside a stroke", saved.substr(0, saved.find("\"points\"") + 14), 1,
       "[store] recupero da backup: "},
      {"JSON but no project", R"({"v":99,"layers":[]})", 1, "[store] recupero documento da backup: "},
      {"a readable project", saved, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    orv::testing::writeFileBytes(folder() / "manifest.json", c.main);
    SessionSentinel::_resetForTests();
    orv::testing::LogCapture log;
    auto s = editor();
    EXPECT_TRUE(QCoro::waitFor(DesignScreenDrafts(*s)._loadDraftProjectIfNeeded()));
    EXPECT_EQ(strokes(*s), c.strokes);
    EXPECT_EQ(leftBreadcrumb(QStringLiteral("load.recovered_bak")), c.logged != nullptr);
    EXPECT_EQ(s->_thumbnailSavedFor.has_value(), c.logged == nullptr);
    const auto recovery = [&](const char* line) {
      return int(std::count_if(log.lines.begin(), log.lines.end(),
                               [&](const QString& l) { return l.contains(QString::fromLatin1(line)); }));
    };
    EXPECT_EQ(recovery("recupero da backup: ") + recovery("recupero documento da backup: "),
              c.logged ? 1 : 0);
    if (c.logged) {
      EXPECT_EQ(recovery(c.logged), 1);
    }
    EXPECT_EQ(orv::testing::readFileBytes(folder() / "manifest.json"), c.main) << "nothing saved over it";
  }
}

TEST_F(ProjectLoadTest, AnUnreadableDraftSuspendsSavesUntilTheUserContinues) {
  fs::create_directories(folder());
  orv::testing::writeFileBytes(folder() / "manifest.json", "{ broken");
  orv::testing::writeFileBytes(folder() / "manifest.json.bak", "also broken");
  for (const bool continua : {false, true}) {
    auto s = editor();
    int asked = 0;
    s->_askContinueWithEmptySheet = [&] {
      ++asked;
      return QtFuture::makeReadyFuture(continua);
    };
    EXPECT_FALSE(QCoro::waitFor(DesignScreenDrafts(*s)._loadDraftProjectIfNeeded()));
    EXPECT_EQ(asked, 0) << "asked after the next frame";
    const QDeadlineTimer deadline(5000);
    while (asked == 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(leftBreadcrumb(QStringLiteral("load.failed")));
    draw(*s);
    timers.advance(5'000'000);
    save(*s);
    if (!continua) {
      EXPECT_TRUE(s->_autosaveSuspended);
      EXPECT_EQ(orv::testing::readFileBytes(folder() / "manifest.json"), "{ broken");
    } else {
      EXPECT_EQ(s->_draftId, kDraft);
      auto reopened = editor();
      EXPECT_TRUE(QCoro::waitFor(DesignScreenDrafts(*reopened)._loadDraftProjectIfNeeded()));
      EXPECT_EQ(strokes(*reopened), 1);
    }
  }
}

TEST_F(ProjectLoadTest, TheUnreadableProjectDialogClosesLeavingFilesAloneOrContinuesOnAnEmptySheet) {
  fs::create_directories(folder());
  orv::testing::writeFileBytes(folder() / "manifest.json", "{ broken");
  orv::testing::writeFileBytes(folder() / "manifest.json.bak", "also broken");
  for (const char* button : {"progetto_non_leggibile_chiudi", "progetto_non_leggibile_continua"}) {
    const bool continua = std::string(button).ends_with("continua");
    QWidget window;
    window.resize(800, 600);
    auto* screen = new QWidget(&window);
    window.show();
    auto s = editor();
    s->_screenWidget = screen;
    EXPECT_FALSE(QCoro::waitFor(DesignScreenDrafts(*s)._loadDraftProjectIfNeeded()));
    QWidget* dialog = nullptr;
    const QDeadlineTimer deadline(5000);
    while (!dialog && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      dialog = window.findChild<QWidget*>(QStringLiteral("progetto_non_leggibile_dialog"));
    }
    ASSERT_NE(dialog, nullptr) << button;
    const auto* text = dialog->findChild<QLabel*>(QStringLiteral("progetto_non_leggibile_testo"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("Progetto non leggibile. Il salvataggio automatico")));
    // The card is found as soon as it exists; its layout runs on a later turn of the loop,
    // which a loaded machine may not have reached yet.
    orv::testing::waitUntil([&] {
      return text->height() >= text->heightForWidth(text->width()) &&
             text->parentWidget()->rect().contains(text->geometry());
    });
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "no line of the message is cut off";
    EXPECT_TRUE(text->parentWidget()->rect().contains(text->geometry()))
        << "the whole message is shown, none of it scrolled away";
    auto* barrier = window.findChild<QWidget*>(QStringLiteral("canvas_dialog_barrier"));
    ASSERT_NE(barrier, nullptr);
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("progetto_non_leggibile_dialog")), nullptr)
        << "a tap beside it does not close it";
    auto* pressed = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(pressed, nullptr);
    pressed->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(s->_autosaveSuspended, !continua) << button;
    draw(*s);
    timers.advance(5'000'000);
    save(*s);
    if (continua) {
      auto reopened = editor();
      EXPECT_TRUE(QCoro::waitFor(DesignScreenDrafts(*reopened)._loadDraftProjectIfNeeded()))
          << "the same id saved over it";
      EXPECT_EQ(strokes(*reopened), 1);
    } else {
      EXPECT_EQ(orv::testing::readFileBytes(folder() / "manifest.json"), "{ broken");
    }
  }
}

TEST_F(ProjectLoadTest, SessionValuesOutsideTheirRangesAreIgnoredOrClamped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    qint64 axes;
    double angle;
    std::int64_t wantAxes;
    double wantAngle;
  } table[] = {{1, 0.25, 4, 0.25}, {30, nan, 24, 1.0}, {0, 2.0, 0, 2.0}};
  for (const auto& row : table) {
    auto s = editor(std::nullopt);
    CanvasStateAccessors a(*s);
    a._symmetryAxes(4);
    a._symmetryAngle(1.0);
    ProjectSessionRecord record;
    record.symmetryAxes = row.axes;
    record.symmetryAngle = row.angle;
    record.activeTool = QStringLiteral("nope");
    const DrawTool before = a._tool();
    DesignScreenSheets(*s)._restoreSessionRecord(record);
    EXPECT_EQ(a._symmetryAxes(), row.wantAxes) << row.axes;
    EXPECT_DOUBLE_EQ(a._symmetryAngle(), row.wantAngle) << row.axes;
    EXPECT_EQ(a._tool(), before);
  }
}

TEST_F(ProjectLoadTest, TheLayerPanelListsTheLoadedLayersWithTheOneInUse) {
  auto first = editor(std::nullopt);
  first->_draftId = kDraft;
  DesignScreenLayersMgmt layers(*first);
  for (int i = 0; i < 3; ++i) layers._addLayer();
  for (const DesignLayerPtr& layer : *first->_doc().activeSheetLayers()) {
    auto stroke = std::make_shared<DrawStroke>();
    stroke->points = {StrokePoint(QPointF(10, 20), 0.5), StrokePoint(QPointF(30, 40), 1)};
    layer->strokes.push_back(stroke);
  }
  first->_doc().setActiveSheetLayerIndex(2);  // below the top: the mark follows the saved index
  DesignScreenDrafts(*first).scheduleDraftAutoSave();
  save(*first);
  std::vector<std::string> saved;
  for (const DesignLayerPtr& layer : *first->_doc().activeSheetLayers())
    saved.push_back(layer->id.toStdString());
  ASSERT_EQ(saved.size(), 4u);

  // Mounted as the workspace mounts it: the empty sheet is published before the load ends.
  AppContainer app;
  DesignScreenServices services = designScreenServicesOf(app.container);
  services.timers = &timers;
  auto second = std::make_unique<DesignScreenState>(std::move(services));
  attach(*second);
  second->draftId = kDraft;
  second->_loadPending = true;
  DesignScreenBridgeZones(*second)._ensureMotherZoneSheets();
  DesignScreenBridgeSelectionSync(*second)._syncUnifiedSelectionBridge();
  const auto bridge = app.container.read(designScreenBridgeProvider);
  ASSERT_EQ(bridge->zoneLayers[QStringLiteral("editor")].size(), 1u);
  const int epoch = app.container.read(unifiedSelectionEpochProvider);

  ASSERT_TRUE(QCoro::waitFor(DesignScreenDrafts(*second)._loadDraftProjectIfNeeded()));
  EXPECT_GT(app.container.read(unifiedSelectionEpochProvider), epoch);
  const auto idsAndActive = [](const std::vector<LayerInfo>& rows) {
    std::vector<std::pair<std::string, bool>> out;
    for (const LayerInfo& row : rows) out.emplace_back(row.id.toStdString(), row.isActive);
    return out;
  };
  const std::vector<std::pair<std::string, bool>> expected = {
      {saved[0], false}, {saved[1], false}, {saved[2], true}, {saved[3], false}};
  for (const auto& [list, rows] : {std::pair{"layers", bridge->layers},
                                   std::pair{"editor zone", bridge->zoneLayers[QStringLiteral("editor")]}}) {
    SCOPED_TRACE(list);
    EXPECT_EQ(idsAndActive(rows), expected);
  }
}

TEST_F(ProjectLoadTest, AnActiveIndexBeyondTheSheetsSelectsTheLast) {
  auto s = editor(std::nullopt);
  OrvCanvasProjectLoad load;
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->name = QStringLiteral("Editor");
  auto other = std::make_shared<DesignCanvasSheet>();
  other->name = QStringLiteral("F");
  other->sceneOrigin = QPointF(0, 0);
  other->frameSize = QSizeF(100, 100);
  load.sheets = {other, sheet};
  load.activeSheetIndex = 9;
  CaptureRecord video;
  video.id = QStringLiteral("v");
  video.kind = QStringLiteral("videoClip");
  video.file = QStringLiteral("captures/v.jpg");
  CaptureRecord outside = video;
  outside.id = QStringLiteral("o");
  outside.kind = QStringLiteral("guides");
  outside.file = QStringLiteral("/etc/passwd");
  load.captures = {video, outside};
  DesignScreenSheets(*s)._applyLoadedProject(load, std::nullopt, std::nullopt);
  EXPECT_EQ(s->_doc().activeSheetIndex(), 1);
  EXPECT_TRUE(s->_captureRecords.empty());
  EXPECT_TRUE(s->_everHadContent);
}

}  // namespace
}  // namespace orv::ui
