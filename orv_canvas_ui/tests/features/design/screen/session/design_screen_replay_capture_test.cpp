#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPromise>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/canvas_lifecycle_controller.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_a_schermo.h"
#include "orv_canvas_ui/src/features/portfolio/stores/replay_timeline_store.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/files/atomic_file.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kUsPerMs = 1000;

// An editor on a draft whose frames are rendered by a stand-in, its timers driven by hand.
class ReplayCaptureTest : public ::testing::Test, public testing::EditorStores {
 protected:
  ReplayCaptureTest() {
    DesignScreenServices services;
    services.timers = &timers;
    state = draftEditor(std::move(services), QStringLiteral("1700000000000000"));
    state->_replayPrefs = &prefs;
    state->_renderReplayFrame = [this](int maxSide) -> QCoro::Task<std::optional<QByteArray>> {
      sides.push_back(maxSide);
      co_return testing::pngOf(testing::filled(4, 4, Qt::red));
    };
  }
  ~ReplayCaptureTest() override { PortfolioASchermo::aperti().setValue(0); }

  // One stroke more, committed to the history as the editor commits an edit.
  void edit() {
    auto stroke = std::make_shared<DrawStroke>();
    stroke->points = {StrokePoint(QPointF(1, 2), 0.5), StrokePoint(QPointF(30, 40), 1)};
    (*state->_doc().activeSheetLayers())[0]->strokes.push_back(stroke);
    DesignScreenLayersMgmt(*state)._commitHistory([] {}, [] {});
  }
  // Moves the clock to `ms` after the start.
  void at(std::int64_t ms) { timers.advance(ms * kUsPerMs - timers.nowMicros()); }
  ReplayTimelineStore store() {
    return ReplayTimelineStore([this](const QString& id) { return drafts.draftDirectory(id); },
                               [this] { return timers.nowMicros() / kUsPerMs; });
  }
  std::vector<std::int64_t> frames() {
    std::vector<std::int64_t> out;
    for (const ReplayFrame& f : store().listFrames(*state->_draftId)) out.push_back(f.ms);
    return out;
  }

  ManualTimerService timers;
  std::unique_ptr<DesignScreenState> state;
  std::vector<int> sides;
};

TEST_F(ReplayCaptureTest, AYoungBurstWaitsFourSecondsOfQuietAnOldOneOnePointTwo) {
  edit();
  at(3999);
  EXPECT_TRUE(frames().empty());
  at(4000);
  EXPECT_EQ(frames(), std::vector<std::int64_t>{4000});
  EXPECT_EQ(sides, std::vector<int>{1080});
  // A new burst: edits every second; from 5 s on 1.2 s of quiet is enough.
  for (int t = 5000; t <= 10000; t += 1000) {
    at(t);
    edit();
  }
  at(11199);
  EXPECT_EQ(frames().size(), 1u);
  at(11200);
  EXPECT_EQ(frames(), (std::vector<std::int64_t>{4000, 11200}));
}

TEST_F(ReplayCaptureTest, APointerDownReArmsEvery800Ms) {
  edit();
  state->_activePointerIds = {7};
  at(4000);
  at(4800 + 800);
  EXPECT_TRUE(frames().empty());
  state->_activePointerIds.clear();
  at(6399);
  EXPECT_TRUE(frames().empty());
  at(6400);
  EXPECT_EQ(frames(), std::vector<std::int64_t>{6400});
}

// The time-lapse is played from the portfolio: opened over the editor, it takes the frame
// of the edits still waiting at once, however recent the last frame; with none waiting it
// takes none.
TEST_F(ReplayCaptureTest, ThePortfolioOpenedOverTheEditorTakesTheWaitingFrameAtOnce) {
  edit();
  at(4000);
  ASSERT_EQ(frames(), std::vector<std::int64_t>{4000});
  at(4500);
  edit();
  at(5000);
  PortfolioASchermo::aperti().setValue(1);
  DesignScreenDrafts(*state)._onPortfolioASchermo(1);
  EXPECT_EQ(frames(), (std::vector<std::int64_t>{4000, 5000}));
  EXPECT_FALSE(state->_replayTimer.isActive());
  at(20000);
  DesignScreenDrafts(*state)._onPortfolioASchermo(1);
  EXPECT_EQ(frames().size(), 2u) << "nothing waiting";
  // An edit made while the portfolio is shown still gets its frame once its wait is over.
  edit();
  at(24000);
  EXPECT_EQ(frames(), (std::vector<std::int64_t>{4000, 5000, 24000}));
}

// The interval spaces the frames out but never drops the last one: a step that comes too
// early waits for the rest of the interval.
TEST_F(ReplayCaptureTest, AfterOneThinningCapturesComeAtMostEverySixSecondsAndTheLastStillComes) {
  fs::create_directories(store().replayDirectory(*state->_draftId));
  ASSERT_TRUE(writeFileAtomic(store().replayDirectory(*state->_draftId) / "passo.txt", "2"));
  edit();
  at(4000);
  ASSERT_EQ(frames(), std::vector<std::int64_t>{4000});
  at(4500);
  edit();
  at(8500);  // 4.5 s after the last capture: too early
  EXPECT_EQ(frames().size(), 1u);
  at(9999);
  EXPECT_EQ(frames().size(), 1u);
  at(10000);
  EXPECT_EQ(frames(), (std::vector<std::int64_t>{4000, 10000}));
  at(30000);
  EXPECT_EQ(frames().size(), 2u);
}

// An edit made while a frame is being drawn gets a frame of its own after it.
TEST_F(ReplayCaptureTest, AnEditDuringARunningCaptureGetsTheNextFrame) {
  auto gate = std::make_shared<QPromise<void>>();
  gate->start();
  state->_renderReplayFrame = [this, gate](int maxSide) -> QCoro::Task<std::optional<QByteArray>> {
    sides.push_back(maxSide);
    co_await gate->future();
    co_return testing::pngOf(testing::filled(4, 4, Qt::red));
  };
  edit();
  at(4000);
  ASSERT_TRUE(state->_replayCaptureRunning);
  edit();
  at(8000);  // the first frame is still being drawn
  EXPECT_EQ(sides.size(), 1u);
  gate->finish();
  QCoreApplication::processEvents();
  ASSERT_FALSE(state->_replayCaptureRunning);
  at(8800);
  EXPECT_EQ(sides.size(), 2u);
}

// The editor closing with edits still waiting for a frame draws it and writes it though the
// editor is gone; with none waiting it writes none.
TEST_F(ReplayCaptureTest, TheEditorClosingTakesTheWaitingFrame) {
  struct Case {
    const char* what;
    bool editAfterTheFrame;
    std::size_t frames;
  };
  for (const Case& c : {Case{"an edit waits", true, 2}, Case{"nothing waits", false, 1}}) {
    SCOPED_TRACE(c.what);
    DesignScreenServices services;
    services.timers = &timers;
    state = draftEditor(std::move(services), QStringLiteral("17000000000000%1").arg(int(c.frames)));
    state->_replayPrefs = &prefs;
    state->_renderReplayFrame = [](int) -> QCoro::Task<std::optional<QByteArray>> {
      co_return testing::pngOf(testing::filled(4, 4, Qt::blue));
    };
    edit();
    timers.advance(4'000'000);
    ASSERT_EQ(frames().size(), 1u);
    if (c.editAfterTheFrame) {
      timers.advance(500'000);
      edit();
    }
    const QString draft = *state->_draftId;
    waitDone(CanvasLifecycleController(*state).dispose());
    state.reset();
    EXPECT_EQ(store().listFrames(draft).size(), c.frames);
  }
}

TEST_F(ReplayCaptureTest, NothingIsCapturedWithoutContentOrWithoutADraft) {
  DesignScreenLayersMgmt(*state)._commitHistory([] {}, [] {});  // an empty document
  at(5000);
  EXPECT_TRUE(sides.empty());
  EXPECT_FALSE(fs::exists(store().replayDirectory(*state->_draftId)));
  EXPECT_FALSE(state->_replayCaptureRunning);
  state->_draftId.reset();
  edit();
  EXPECT_FALSE(state->_replayTimer.isActive());
}

TEST_F(ReplayCaptureTest, CaptureSwitchedOffIsReadOnceThenNoTimerIsArmed) {
  ASSERT_TRUE(
      ReplayTimelineStore::saveSettings(prefs, ReplayTimelineStore::loadSettings(prefs).copyWith(false)));
  edit();
  at(10000);
  EXPECT_TRUE(sides.empty());
  EXPECT_TRUE(frames().empty());
  edit();
  EXPECT_FALSE(state->_replayTimer.isActive());
}

TEST_F(ReplayCaptureTest, TheSettingsAreReadOnceAndTheFrameCapAndSideAreTheirs) {
  ASSERT_TRUE(ReplayTimelineStore::saveSettings(prefs, ReplaySettings{true, 3000, 2, 512}));
  for (int i = 0; i < 3; ++i) {
    edit();
    at(4000 + i * 5000);
  }
  EXPECT_EQ(sides, (std::vector<int>{512, 512, 512}));
  EXPECT_EQ(frames(), (std::vector<std::int64_t>{4000, 13000}));  // thinned at the third
  EXPECT_EQ(state->_replayPasso, std::make_pair(*state->_draftId, 2));
  ASSERT_TRUE(ReplayTimelineStore::saveSettings(prefs, ReplaySettings{false, 3000, 2, 512}));
  at(20000);
  edit();
  at(30000);
  EXPECT_EQ(sides.size(), 4u);  // the editor keeps the settings it read
}

}  // namespace
}  // namespace orv::ui
