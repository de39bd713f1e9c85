#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_publication.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_mannequin.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_a_schermo.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using testing::waitDone;

namespace fs = std::filesystem;

constexpr std::int64_t kSecond = 1'000'000;

QByteArray pngOfSide(int side) {
  return testing::pngOf(testing::filled(side, side, Qt::white));
}

// An editor on a draft in a temporary data root, its timers driven by hand.
class AutosaveTest : public ::testing::Test, public testing::EditorStores {
 protected:
  explicit AutosaveTest(ProviderContainer* container = nullptr) {
    DesignScreenServices services;
    services.timers = &timers;
    services.container = container;
    state = std::make_unique<DesignScreenState>(std::move(services));
    attach(*state);
    state->_draftId = QStringLiteral("1700000000000000");
    state->_exportThumbnail = [this](int side) {
      thumbnailSides.push_back(side);
      return QtFuture::makeReadyFuture(pngOfSide(8));
    };
    state->_onSaveOutcome = [this](const std::optional<Status>& failure) { goodSaves += !failure; };
  }

  void draw() {
    auto stroke = std::make_shared<DrawStroke>();
    stroke->points = {StrokePoint(QPointF(1, 2), 0.5), StrokePoint(QPointF(30, 40), 1)};
    layer()->strokes.push_back(stroke);
    DesignScreenDrafts(*state).scheduleDraftAutoSave();
  }
  void erase() {
    layer()->strokes.clear();
    DesignScreenDrafts(*state).scheduleDraftAutoSave();
  }
  DesignLayerPtr layer() { return (*state->_doc().activeSheetLayers())[0]; }
  // Lets the running save and its continuations finish.
  void settle() {
    for (int i = 0; i < 50 && (state->_runningSave || state->_queuedSave); ++i) {
      if (state->_runningSave) waitDone(*state->_runningSave);
      if (state->_queuedSave) waitDone(*state->_queuedSave);
    }
    QCoreApplication::processEvents();
  }
  int saves() const { return goodSaves; }
  fs::path folder() { return drafts.draftDirectory(*state->_draftId); }
  std::optional<OrvCanvasProjectLoad> reopen() { return EditorStores::reopen(*state->_draftId); }

  ManualTimerService timers;
  std::unique_ptr<DesignScreenState> state;
  std::vector<int> thumbnailSides;
  int goodSaves = 0;
};

TEST_F(AutosaveTest, ABlankEditorNeverWritesHoweverOftenFlushed) {
  DesignScreenDrafts d(*state);
  d.scheduleDraftAutoSave();
  timers.advance(10 * kSecond);
  waitDone(d._flushDraftAutoSave());
  waitDone(d._flushDraftAutoSave());
  EXPECT_FALSE(fs::exists(folder()));
  EXPECT_TRUE(drafts.loadEntries().empty());
}

TEST_F(AutosaveTest, SavesFourSecondsAfterTheLastEditAsARealBundleWithItsRow) {
  draw();
  timers.advance(3 * kSecond);
  draw();  // restarts the quiet period
  timers.advance(3900 * 1000);
  EXPECT_FALSE(state->_runningSave.has_value());
  timers.advance(200 * 1000);
  ASSERT_TRUE(state->_runningSave.has_value());
  settle();
  EXPECT_TRUE(fs::exists(folder() / "manifest.json"));
  EXPECT_TRUE(fs::exists(folder() / "thumb.png"));
  const std::vector<Json> rows = drafts.loadEntries();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], "1700000000000000");
  EXPECT_EQ(rows[0]["hasProject"], true);
  EXPECT_TRUE(QString::fromStdString(rows[0]["title"].get<std::string>()).startsWith("Progetto "));
  const auto reopened = reopen();
  ASSERT_TRUE(reopened);
  EXPECT_EQ((*reopened->sheets[0]->layers)[0]->strokes.size(), 2u);
  EXPECT_EQ(thumbnailSides, std::vector<int>{320});
}

// The workspace's layer panel changes a layer through the bridge: each change is saved
// like a stroke, or it is lost when the studio closes before the next edit.
TEST_F(AutosaveTest, LayerChangesFromTheWorkspaceAreSaved) {
  draw();
  timers.advance(5 * kSecond);
  settle();
  DesignScreenBridge bridge;
  DesignScreenBridgePublication(*state)._bindLayerCommands(bridge);
  const QString id = layer()->id;
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool(const DesignLayer&)> saved;
  };
  const std::vector<Case> cases = {
      {"hidden", [&] { bridge.setLayerVisible(id, false); }, [](const DesignLayer& l) { return !l.visible; }},
      {"opacity", [&] { bridge.setLayerOpacity(id, 0.4); },
       [](const DesignLayer& l) { return l.opacity == 0.4; }},
      {"blend", [&] { bridge.setLayerBlend(id, imageBlendModeName(ImageBlendMode::multiply)); },
       [](const DesignLayer& l) { return l.blendMode == ImageBlendMode::multiply; }},
  };
  for (const Case& c : cases) {
    const int before = saves();
    c.change();
    timers.advance(5 * kSecond);
    settle();
    EXPECT_EQ(saves(), before + 1) << c.what;
    const auto reopened = reopen();
    ASSERT_TRUE(reopened) << c.what;
    EXPECT_TRUE(c.saved(*(*reopened->sheets[0]->layers)[0])) << c.what;
  }
  bridge.setLayerOpacity(QStringLiteral("no-such-layer"), 0.1);
  EXPECT_FALSE(state->_autosaveTimer.isActive()) << "a stale id changes nothing";
}

TEST_F(AutosaveTest, APenHeldDownDefersTheSaveTwentySecondsThenSavesMidStroke) {
  draw();
  state->_drawingPointerId = 1;
  timers.advance(4 * kSecond);
  EXPECT_FALSE(state->_runningSave.has_value());
  timers.advance(kAutosaveMaxRearms * kAutosaveRearmUs - 1);
  EXPECT_FALSE(state->_runningSave.has_value());
  EXPECT_EQ(state->_autosaveRearms, 25);
  timers.advance(1);
  EXPECT_TRUE(state->_runningSave.has_value());
  settle();
}

TEST_F(AutosaveTest, DrawingThenErasingSavesBothStates) {
  DesignScreenDrafts d(*state);
  draw();
  waitDone(d._flushDraftAutoSave());
  settle();
  erase();
  waitDone(d._flushDraftAutoSave());
  settle();
  EXPECT_EQ(saves(), 2);
  const auto reopened = reopen();
  ASSERT_TRUE(reopened);
  EXPECT_TRUE((*reopened->sheets[0]->layers)[0]->strokes.empty());
}

TEST_F(AutosaveTest, FlushesDuringASaveJoinOneQueuedSave) {
  DesignScreenDrafts d(*state);
  draw();
  const QFuture<void> first = d._flushDraftAutoSave();
  const QFuture<void> second = d._flushDraftAutoSave();
  const QFuture<void> third = d._flushDraftAutoSave();
  ASSERT_TRUE(state->_queuedSave.has_value());
  EXPECT_FALSE(second.isFinished());
  waitDone(third);
  waitDone(second);
  settle();
  EXPECT_EQ(saves(), 2);
  EXPECT_TRUE(first.isFinished());
}

TEST_F(AutosaveTest, OneThumbnailPerChange) {
  DesignScreenDrafts d(*state);
  draw();
  waitDone(d._flushDraftAutoSave());
  settle();
  waitDone(d._flushDraftAutoSave());  // no change in between
  settle();
  EXPECT_EQ(thumbnailSides.size(), 1u);
  draw();
  waitDone(d._flushDraftAutoSave());
  settle();
  EXPECT_EQ(thumbnailSides.size(), 2u);
}

// An undo and a redo are saved as an edit is, each with the thumbnail of what it left: a
// close right after an undo writes the undone state, not the thumbnail of the drawing before.
TEST_F(AutosaveTest, AnUndoAndARedoAreSavedWithTheirThumbnail) {
  DesignScreenDrafts d(*state);
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = {StrokePoint(QPointF(1, 2), 0.5), StrokePoint(QPointF(30, 40), 1)};
  layer()->strokes.push_back(stroke);
  DesignScreenLayersMgmt(*state)._commitHistory([this] { layer()->strokes.clear(); },
                                                [this, stroke] { layer()->strokes = {stroke}; });
  waitDone(d._flushDraftAutoSave());
  settle();
  ASSERT_EQ(thumbnailSides.size(), 1u);
  struct Passo {
    const char* nome;
    bool annulla;
    std::size_t tratti;
  } passi[] = {{"undo", true, 0}, {"redo", false, 1}};
  for (const Passo& p : passi) {
    const std::size_t prima = thumbnailSides.size();
    p.annulla ? DesignScreenLayersMgmt(*state)._undoLast() : DesignScreenLayersMgmt(*state)._redoLast();
    timers.advance(kAutosaveMaxRearms * kAutosaveRearmUs);
    settle();
    EXPECT_EQ(thumbnailSides.size(), prima + 1) << p.nome;
    const auto reopened = reopen();
    ASSERT_TRUE(reopened) << p.nome;
    EXPECT_EQ((*reopened->sheets[0]->layers)[0]->strokes.size(), p.tratti) << p.nome;
  }
}

TEST_F(AutosaveTest, AnOpenPortfolioDefersTheTimedThumbnailUntilItCloses) {
  PortfolioASchermo::aperti().setValue(1);
  draw();
  timers.advance(4 * kSecond);
  settle();
  EXPECT_TRUE(thumbnailSides.empty());
  EXPECT_TRUE(state->_thumbnailDeferred);
  PortfolioASchermo::aperti().setValue(0);
  DesignScreenDrafts(*state)._onPortfolioASchermo(0);
  timers.advance(4 * kSecond);
  settle();
  EXPECT_EQ(thumbnailSides.size(), 1u);
}

TEST_F(AutosaveTest, APortfolioOpenedOverTheEditorGetsTheNewDrawingsThumbnailAtOnce) {
  draw();
  PortfolioASchermo::aperti().setValue(1);
  DesignScreenDrafts(*state)._onPortfolioASchermo(1);
  settle();
  EXPECT_EQ(thumbnailSides, std::vector<int>{320})
      << "the card the portfolio shows is the drawing as it is now";
  EXPECT_TRUE(fs::exists(folder() / "thumb.png"));
  EXPECT_FALSE(state->_thumbnailDeferred);

  timers.advance(4 * kSecond);
  settle();
  PortfolioASchermo::aperti().setValue(0);
  DesignScreenDrafts(*state)._onPortfolioASchermo(0);
  PortfolioASchermo::aperti().setValue(1);
  DesignScreenDrafts(*state)._onPortfolioASchermo(1);
  timers.advance(4 * kSecond);
  settle();
  EXPECT_EQ(thumbnailSides.size(), 1u) << "unchanged since, nothing is rendered again";
  PortfolioASchermo::aperti().setValue(0);
}

TEST_F(AutosaveTest, APortfolioProjectSavesIntoThePortfolioWithALargerThumbnail) {
  state->portfolioProjectId = QStringLiteral("p1");
  draw();
  waitDone(DesignScreenDrafts(*state)._flushDraftAutoSave());
  settle();
  EXPECT_TRUE(fs::exists(portfolio.projectDirectory("p1") / "manifest.json"));
  EXPECT_FALSE(fs::exists(folder()));
  EXPECT_EQ(thumbnailSides, std::vector<int>{512});
}

TEST_F(AutosaveTest, NothingSavesWhileSuspendedOrLoading) {
  draw();
  for (bool* guard : {&state->_autosaveSuspended, &state->_loadPending}) {
    *guard = true;
    DesignScreenDrafts(*state).scheduleDraftAutoSave();
    timers.advance(5 * kSecond);
    waitDone(DesignScreenDrafts(*state)._flushDraftAutoSave());
    EXPECT_FALSE(fs::exists(folder()));
    *guard = false;
  }
}

TEST_F(AutosaveTest, ASaveErrorIsPublishedAndForgetsTheThumbnail) {
  std::optional<std::optional<Status>> told;
  state->_onSaveOutcome = [&](const std::optional<Status>& failure) { told = failure; };
  // A file where the drafts folder must go makes the write fail.
  fs::create_directories(folder().parent_path());
  orv::testing::writeFileBytes(folder(), "not a folder");
  draw();
  waitDone(DesignScreenDrafts(*state)._flushDraftAutoSave());
  settle();
  ASSERT_TRUE(told.has_value());
  ASSERT_TRUE(told->has_value());
  EXPECT_FALSE(state->_thumbnailSavedFor.has_value());
  EXPECT_FALSE(SessionSentinel::recentBreadcrumbs().empty());
  EXPECT_EQ(SessionSentinel::recentBreadcrumbs().back().phase, QStringLiteral("save.autosave.error"));
}

// The save's thumbnail is the editor sheet's export for thumbnails (cropped to the ink at the
// sheet's scale, at most the asked side), handed over when it is ready.
TEST_F(AutosaveTest, TheThumbnailIsTheEditorSheetsInkAtMostTheAskedSide) {
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = {StrokePoint(QPointF(10, 10), 1), StrokePoint(QPointF(300, 300), 1)};
  stroke->width = 12;
  layer()->strokes.push_back(stroke);
  QFuture<QByteArray> png = DesignScreenExport(*state)._exportThumbnail(512);
  waitDone(QFuture<void>(png));
  ASSERT_TRUE(png.isFinished() && png.resultCount() == 1);
  QImage picture;
  ASSERT_TRUE(picture.loadFromData(png.result(), "PNG"));
  EXPECT_LE(std::max(picture.width(), picture.height()), 512);
  EXPECT_NEAR(double(picture.width()) / picture.height(), 1.0, 0.1) << "the square of ink, not the sheet";
  int inked = 0;
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) inked += qGray(picture.pixel(x, y)) < 128;
  EXPECT_GT(inked, 20);
  EXPECT_EQ(qGray(picture.pixel(picture.width() - 1, 0)), 255);
}

// The container the mannequin section writes its session into, made before the editor.
struct SessionContainer {
  // The host's settings come with the container, as in the application: a load publishes
  // the loaded layers through it.
  ProviderContainer container{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
};

class MannequinSessionAutosaveTest : public SessionContainer, public AutosaveTest {
 protected:
  MannequinSessionAutosaveTest() : AutosaveTest(&container) {}
};

// Work on the mannequin alone is the project's work: each change of the section's session
// is autosaved (a load's own write is not a change), the draft is not taken for an empty
// one, and the draft opened again gives the session back.
TEST_F(MannequinSessionAutosaveTest, WorkOnTheMannequinAloneIsAutosavedAndComesBack) {
  DesignScreenMannequin(*state)._seguiLaSessione();
  const std::shared_ptr<ManichinoSessionController> session = container.notifier(manichinoSessionProvider);
  const ManichinoSessionState skinStroke = ManichinoSessionState().copyWith(
      {.rigUvStrokeMaps = std::vector{JsonBox(Json::parse(R"({"punti":[[1,2],[3,4]]})"))}});
  EXPECT_FALSE(DesignScreenDrafts(*state)._documentHasContent());

  state->_loadPending = true;
  session->setState(skinStroke);
  EXPECT_FALSE(state->_autosaveTimer.isActive()) << "a load's own write";
  state->_loadPending = false;
  session->setState(ManichinoSessionState());
  EXPECT_TRUE(state->_autosaveTimer.isActive());
  timers.advance(5 * kSecond);
  settle();
  EXPECT_EQ(saves(), 0) << "nothing made yet";

  session->setState(skinStroke);
  EXPECT_TRUE(DesignScreenDrafts(*state)._documentHasContent());
  timers.advance(5 * kSecond);
  settle();
  EXPECT_EQ(saves(), 1);
  EXPECT_TRUE(drafts.bozzeVuote().empty());

  ProviderContainer other{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  DesignScreenServices again;
  again.timers = &timers;
  again.container = &other;
  const std::unique_ptr<DesignScreenState> reopened = reopenedDraft(std::move(again), *state->_draftId);
  EXPECT_EQ(other.read(manichinoSessionProvider), skinStroke);
}

TEST(BlobNames, SafeIdsGiveNamesTheLoadAccepts) {
  const struct {
    const char* id;
    const char* name;
  } table[] = {
      {"job:1/a b", "captures/job_1_a_b.jpg"}, {"Ab09_.-z", "captures/Ab09_.-z.jpg"},
      {"a..b", "captures/a._b.jpg"},           {"...", "captures/___.jpg"},
      {"x\\y:z", "captures/x_y_z.jpg"},
  };
  for (const auto& row : table) {
    const QString name = captureBlobName(QString::fromUtf8(row.id));
    EXPECT_EQ(name, QString::fromUtf8(row.name)) << row.id;
    EXPECT_TRUE(ProjectBundleStore::isValidBlobRef(name)) << row.id;
  }
  EXPECT_EQ(captureBlobName(QStringLiteral("s"), 2), QStringLiteral("captures/s_2.jpg"));
}

}  // namespace
}  // namespace orv::ui
