#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <fstream>

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_test_constants.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using testing::kMs;
using testing::StrokeEditor;
using testing::strokeThrough;

// Lines of the log file once the write the timer started has finished.
int logLines(const StrokeEditor& e, const std::filesystem::path& folder) {
  QDeadlineTimer deadline(10000);
  while (e.state._historyLogFlushing && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  EXPECT_FALSE(e.state._historyLogFlushing);
  std::ifstream in(CanvasHistoryStore::_logPath(folder));
  int lines = 0;
  for (std::string line; std::getline(in, line);) lines += line.empty() ? 0 : 1;
  return lines;
}

void commitStroke(StrokeEditor& e, double x) {
  CanvasPointerStrokeCommit(e.state)._commitPenStrokeFromGesture(strokeThrough({{x, 0}, {x, 9}}), false);
}

TEST(DesignScreenTypedHistory, BurstOfCommitsGivesOneLogWrite700msAfterTheLast) {
  orv::testing::TempDir bundle;
  StrokeEditor e;
  e.state._bundleFolder = bundle.path();
  commitStroke(e, 1);
  e.timers.advance(400 * kMs);
  commitStroke(e, 2);
  e.timers.advance(400 * kMs);
  commitStroke(e, 3);
  e.timers.advance(699 * kMs);
  EXPECT_FALSE(std::filesystem::exists(CanvasHistoryStore::_logPath(bundle.path())));
  e.timers.advance(1 * kMs);
  EXPECT_EQ(logLines(e, bundle.path()), 4);  // the header and three commands
  EXPECT_EQ(e.state._historyLogCount, 3);

  // An undo shortens the tail: the file is rewritten with two commands.
  DesignScreenLayersMgmt(e.state)._undoLast();
  e.timers.advance(700 * kMs);
  EXPECT_EQ(logLines(e, bundle.path()), 3);
  EXPECT_EQ(e.state._historyLogCount, 2);
}

// The log brings back only the typed steps above the newest callback-only one: with such a
// step on top nothing can come back, so the log goes.
TEST(DesignScreenTypedHistory, ACallbackOnlyStepOnTopDeletesTheLog) {
  orv::testing::TempDir bundle;
  StrokeEditor e;
  e.state._bundleFolder = bundle.path();
  commitStroke(e, 1);
  commitStroke(e, 2);
  e.timers.advance(700 * kMs);
  ASSERT_EQ(logLines(e, bundle.path()), 3);
  DesignScreenTypedHistory(e.state)._commitTyped(
      CanvasCommandPtr{}, [] {}, [] {});
  e.timers.advance(700 * kMs);
  logLines(e, bundle.path());
  EXPECT_FALSE(std::filesystem::exists(CanvasHistoryStore::_logPath(bundle.path())));
  EXPECT_EQ(e.state._historyLogCount, 0);

  // Once it is undone the two typed steps are the tail again.
  DesignScreenLayersMgmt(e.state)._undoLast();
  e.timers.advance(700 * kMs);
  EXPECT_EQ(logLines(e, bundle.path()), 3);
}

// An editor whose project could not be read keeps its strokes off that project's log, or
// its next open would replay them onto it; once the user goes on over it, the log follows.
TEST(DesignScreenTypedHistory, WhileSavesAreSuspendedNoLogIsWritten) {
  orv::testing::TempDir bundle;
  StrokeEditor e;
  e.state._bundleFolder = bundle.path();
  e.state._autosaveSuspended = true;
  commitStroke(e, 1);
  e.timers.advance(700 * kMs);
  DesignScreenTypedHistory(e.state)._flushHistoryLog();
  logLines(e, bundle.path());
  EXPECT_FALSE(std::filesystem::exists(CanvasHistoryStore::_logPath(bundle.path())));
  e.state._autosaveSuspended = false;
  commitStroke(e, 2);
  e.timers.advance(700 * kMs);
  EXPECT_EQ(logLines(e, bundle.path()), 3) << "both strokes, once saves go on";
}

TEST(DesignScreenTypedHistory, TypedHistoryOffRunsTheCallbacksAndWritesNoLog) {
  orv::testing::TempDir bundle;
  StrokeEditor e(false);
  e.state._bundleFolder = bundle.path();
  int undone = 0, redone = 0;
  DesignScreenTypedHistory(e.state)._commitTyped(
      CanvasCommandPtr{}, [&] { ++redone; }, [&] { ++undone; });
  e.timers.advance(1000 * kMs);
  EXPECT_FALSE(std::filesystem::exists(CanvasHistoryStore::_logPath(bundle.path())));
  DesignScreenLayersMgmt(e.state)._undoLast();
  DesignScreenLayersMgmt(e.state)._redoLast();
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(redone, 1);
}

TEST(DesignScreenTypedHistory, CommandsRecordTheActiveSheet) {
  StrokeEditor e;
  EXPECT_EQ(DesignScreenTypedHistory(e.state)._historySheetIndex(), 0);
}

// A logged step whose target is gone (an image removed by an older, untyped edit) is
// skipped with a breadcrumb; a step that finds its target runs and leaves none.
TEST(DesignScreenTypedHistory, AStepWhoseTargetIsGoneIsSkippedWithABreadcrumb) {
  StrokeEditor e;
  auto skips = [] {
    int n = 0;
    for (const SentinelBreadcrumb& b : SessionSentinel::recentBreadcrumbs()) {
      n += b.phase == QStringLiteral("history.step_skipped") ? 1 : 0;
    }
    return n;
  };
  auto image = std::make_shared<ImageElement>();
  image->id = QStringLiteral("img_here");
  (*e.a._docLayers())[0]->images.push_back(image);
  struct Case {
    const char* imageId;
    bool undo;
    int skipped;
  };
  for (const Case c : {Case{"img_gone", false, 1}, Case{"img_gone", true, 1}, Case{"img_here", false, 0}}) {
    const int before = skips();
    CanvasHistEntry entry;
    entry.command = CanvasCommands::imageFlip(QString::fromLatin1(c.imageId), true);
    DesignScreenTypedHistory(e.state)._runTypedEntry(entry, c.undo);
    EXPECT_EQ(skips() - before, c.skipped) << c.imageId << " undo " << c.undo;
  }
  EXPECT_TRUE(image->flipX);
}

}  // namespace
}  // namespace orv::ui
