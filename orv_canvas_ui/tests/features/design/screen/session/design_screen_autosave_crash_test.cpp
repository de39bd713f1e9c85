// A studio killed at any moment of its autosave loses at most the save it was writing: the
// draft reopens every time, from its main file or its backup.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <cstdio>
#include <random>

#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"

namespace orv::ui {
namespace {

using testing::waitDone;

namespace fs = std::filesystem;

constexpr const char* kRootVariable = "ORV_AUTOSAVE_CRASH_ROOT";
const QString kDraft = QStringLiteral("1765000000000000");

// An editor on the draft of one data root, opened as the studio opens it.
struct DraftEditor {
  explicit DraftEditor(testing::EditorStores& stores) {
    DesignScreenServices services;
    services.timers = &timers;
    state = std::make_unique<DesignScreenState>(std::move(services));
    stores.attach(*state);
    state->_exportThumbnail = [](int) { return QtFuture::makeReadyFuture(QByteArray()); };
    if (fs::exists(stores.drafts.draftDirectory(kDraft))) {
      state->draftId = kDraft;
      state->_loadPending = true;
      opened = QCoro::waitFor(DesignScreenDrafts(*state)._loadDraftProjectIfNeeded());
    } else {
      state->_draftId = kDraft;
    }
  }

  int strokes() const { return int((*state->_doc().activeSheetLayers())[0]->strokes.size()); }

  // One more stroke of a few hundred samples, saved as the autosave saves it.
  void drawAndSave() {
    auto stroke = std::make_shared<DrawStroke>();
    std::vector<StrokePoint> points;
    for (int i = 0; i < 400; ++i) points.emplace_back(QPointF(i * 0.7, 40 + (i % 37)), 0.3 + (i % 7) * 0.1);
    stroke->points = std::move(points);
    (*state->_doc().activeSheetLayers())[0]->strokes.push_back(stroke);
    DesignScreenDrafts drafts(*state);
    drafts.scheduleDraftAutoSave();
    waitDone(drafts._flushDraftAutoSave());
    for (int i = 0; i < 50 && (state->_runningSave || state->_queuedSave); ++i) {
      if (state->_runningSave) waitDone(*state->_runningSave);
      if (state->_queuedSave) waitDone(*state->_queuedSave);
    }
  }

  ManualTimerService timers;
  std::unique_ptr<DesignScreenState> state;
  bool opened = false;
};

// The child side, started by the test below with the data root in its environment: it opens
// the draft, then draws and saves until it is killed, saying after each save how many strokes
// the saved draft holds.
TEST(AutosaveCrashChild, DrawsAndSavesUntilKilled) {
  const QByteArray root = qgetenv(kRootVariable);
  if (root.isEmpty()) GTEST_SKIP() << "runs only as the child of the crash test";
  testing::EditorStores stores(fs::path(root.toStdString()));
  DraftEditor editor(stores);
  std::printf("opened %d\n", editor.strokes());
  std::fflush(stdout);
  // Bounded, so a child whose parent died does not run for ever.
  for (int i = 0; i < 2000; ++i) {
    editor.drawAndSave();
    std::printf("saved %d\n", editor.strokes());
    std::fflush(stdout);
  }
}

// The last count the child reported as saved, or `fallback` when it reported none.
int lastSaved(const QByteArray& output, int fallback) {
  int last = fallback;
  for (const QByteArray& line : output.split('\n')) {
    if (line.startsWith("saved ")) last = line.mid(6).toInt();
  }
  return last;
}

TEST(AutosaveCrash, ADraftKilledTwentyTimesMidSaveAlwaysReopensLosingAtMostTheLastSave) {
  testing::EditorStores stores;
  {
    DraftEditor first(stores);
    first.drawAndSave();
    ASSERT_EQ(first.strokes(), 1);
  }
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> delayMs(0, 400);
  int saved = 1;
  int roundsThatSaved = 0;
  for (int round = 0; round < 20; ++round) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kRootVariable, QString::fromStdString(stores.root.string()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=AutosaveCrashChild.DrawsAndSavesUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray output;
    QDeadlineTimer opening(30000);
    while (!output.contains("opened") && !opening.hasExpired()) {
      child.waitForReadyRead(100);
      output += child.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("opened")) << "round " << round << ": the child never opened the draft";
    // Every other round the delay starts at the child's first save, so kills land among saves
    // however slowly a loaded machine lets the child draw.
    if (round % 2 == 1) {
      QDeadlineTimer firstSave(30000);
      while (!output.contains("saved ") && !firstSave.hasExpired()) {
        child.waitForReadyRead(100);
        output += child.readAllStandardOutput();
      }
      ASSERT_TRUE(output.contains("saved ")) << "round " << round << ": the child never saved";
    }
    const int wait = delayMs(random);
    QDeadlineTimer running(wait);
    while (!running.hasExpired()) {
      child.waitForReadyRead(int(std::max<qint64>(1, running.remainingTime())));
      output += child.readAllStandardOutput();
    }
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    output += child.readAllStandardOutput();
    const int reported = lastSaved(output, saved);
    roundsThatSaved += reported > saved;

    DraftEditor reopened(stores);
    ASSERT_TRUE(reopened.opened) << "round " << round << " (killed after " << wait << " ms)";
    EXPECT_FALSE(reopened.state->_autosaveSuspended) << "round " << round;
    // The save being written when the kill came may or may not have reached the disk.
    EXPECT_GE(reopened.strokes(), reported) << "round " << round << " (killed after " << wait << " ms)";
    EXPECT_LE(reopened.strokes(), reported + 1) << "round " << round;
    saved = reopened.strokes();
  }
  // The kills must have landed among saves, not only before the first one.
  EXPECT_GT(roundsThatSaved, 5);
}

}  // namespace
}  // namespace orv::ui
