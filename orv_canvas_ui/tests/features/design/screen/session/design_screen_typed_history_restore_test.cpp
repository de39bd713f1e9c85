#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <fstream>

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"
#include "orv_canvas_ui/src/features/design/history/canvas_typed_history_flag.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;

std::vector<CanvasCommandPtr> moves(int n) {
  std::vector<CanvasCommandPtr> out;
  for (int i = 0; i < n; ++i) out.push_back(CanvasCommands::layerMove(0, i, i + 1));
  return out;
}

void writeLog(const std::filesystem::path& folder, const std::vector<CanvasCommandPtr>& commands) {
  CanvasHistoryStore store(AtomicWriteQueue::instance());
  QFuture<CanvasHistoryStore::Written> writing = store.writeLog(folder, commands);
  // The store answers on this thread's event loop.
  while (!writing.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_TRUE(writing.result().status.ok());
}

int fileLines(const std::filesystem::path& folder) {
  std::ifstream in(CanvasHistoryStore::_logPath(folder));
  int lines = 0;
  for (std::string line; std::getline(in, line);) lines += line.empty() ? 0 : 1;
  return lines;
}

void flushNow(StrokeEditor& e) {
  e.state._historyLogTimer.cancel();
  orv::testing::waitTask(DesignScreenTypedHistory(e.state)._flushHistoryLog());
}

TEST(DesignScreenTypedHistoryRestore, LogBecomesTheTypedUndoListAndTheNextWriteAppends) {
  // More commands than the most steps ever kept: the newest ones.
  const int many = CanvasHistoryManager::kMaxLimit + 20;
  for (const int logged : {30, many}) {
    orv::testing::TempDir bundle;
    writeLog(bundle.path(), moves(logged));
    StrokeEditor e(false);
    e.state._bundleFolder = bundle.path();
    orv::testing::waitTask(DesignScreenTypedHistory(e.state)._restorePersistedHistory());
    EXPECT_TRUE(e.state._typedHistoryOn);
    const std::vector<CanvasHistEntry> steps = e.state._history.undoEntriesForAudit();
    const int kept = std::min(logged, e.state._history.limite());
    ASSERT_EQ(static_cast<int>(steps.size()), kept) << logged;
    EXPECT_EQ(steps.front().command->p().at("from"), logged - kept) << "the oldest kept";
    EXPECT_EQ(steps.back().command->p().at("from"), logged - 1);
    EXPECT_EQ(e.state._historyLogCount, logged);
    EXPECT_EQ(static_cast<int>(e.state._historyLogCommands.size()), kept);
    if (logged != 30) continue;
    DesignScreenTypedHistory(e.state)._commitTyped(
        CanvasCommands::layerMove(0, 3, 4), [] {}, [] {});
    flushNow(e);
    EXPECT_EQ(fileLines(bundle.path()), 1 + 31);  // appended: the header and 31 commands
    EXPECT_EQ(e.state._historyLogCount, 31);
  }
}

TEST(DesignScreenTypedHistoryRestore, AHistoryWithStepsKeepsThemAndTheNextWriteRewritesTheLog) {
  orv::testing::TempDir bundle;
  writeLog(bundle.path(), moves(5));
  StrokeEditor e;
  e.state._bundleFolder = bundle.path();
  DesignScreenTypedHistory(e.state)._commitTyped(
      CanvasCommands::layerMove(0, 7, 8), [] {}, [] {});
  orv::testing::waitTask(DesignScreenTypedHistory(e.state)._restorePersistedHistory());
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  // The file's lines are not this history's tail, so nothing counts as written.
  EXPECT_TRUE(e.state._historyLogCommands.empty());
  DesignScreenTypedHistory(e.state)._commitTyped(
      CanvasCommands::layerMove(0, 8, 9), [] {}, [] {});
  flushNow(e);
  EXPECT_EQ(fileLines(bundle.path()), 1 + 2);
}

TEST(DesignScreenTypedHistoryRestore, EmptyUnreadableAndStaleLogs) {
  {
    orv::testing::TempDir bundle;
    StrokeEditor e;
    e.state._bundleFolder = bundle.path();
    e.state._historyLogCount = 9;
    orv::testing::waitTask(DesignScreenTypedHistory(e.state)._restorePersistedHistory());
    EXPECT_EQ(e.state._historyLogCount, 0);
    EXPECT_FALSE(e.state._history.canUndo());
  }
  for (const bool stale : {false, true}) {
    orv::testing::TempDir bundle;
    if (stale) {
      writeLog(bundle.path(), moves(3));
    } else {
      std::filesystem::create_directories(CanvasHistoryStore::_logPath(bundle.path()).parent_path());
      orv::testing::writeFileBytes(CanvasHistoryStore::_logPath(bundle.path()), "{\"hv\":2}\nnot json\n{}\n");
    }
    StrokeEditor e;
    e.state._bundleFolder = bundle.path();
    e.state._loadChangedSheets = stale;
    orv::testing::waitTask(DesignScreenTypedHistory(e.state)._restorePersistedHistory());
    EXPECT_FALSE(std::filesystem::exists(CanvasHistoryStore::_logPath(bundle.path()))) << stale;
    EXPECT_FALSE(e.state._history.canUndo());
    EXPECT_FALSE(e.state._loadChangedSheets);
  }
}

TEST(DesignScreenTypedHistoryRestore, WithTheSwitchOffALoadLeavesTypedHistoryOffAndTheLogAlone) {
  orv::testing::TempDir bundle;
  writeLog(bundle.path(), moves(3));
  const std::string logged = orv::testing::readFileBytes(CanvasHistoryStore::_logPath(bundle.path()));
  auto store = std::make_shared<MemoryPreferences>();
  PortfolioNamespace::install({QStringLiteral("dev:prova"), CanvasPrincipalKind::device});
  TenantPrefs prefs(*store);
  ASSERT_TRUE(prefs.setBool(QStringLiteral("zr_typed_history"), false).ok());
  ProviderContainer container{{preferencesProvider.overrideWithValue(std::shared_ptr<Preferences>(store))}};
  ManualTimerService timers{1'000'000'000};
  DesignScreenState state{DesignScreenServices{.container = &container, .timers = &timers}};
  state._bundleFolder = bundle.path();
  state._loadChangedSheets = true;  // would discard the log were the switch on
  orv::testing::waitTask(DesignScreenTypedHistory(state)._restorePersistedHistory());
  EXPECT_FALSE(state._typedHistoryOn);
  EXPECT_FALSE(state._history.canUndo());
  EXPECT_EQ(state._historyLogCount, 0);
  EXPECT_EQ(orv::testing::readFileBytes(CanvasHistoryStore::_logPath(bundle.path())), logged);
  PortfolioNamespace::clear();
}

TEST(DesignScreenTypedHistoryRestore, SwitchReadsTheNamespacedPreferenceAndIsOnWhenAbsent) {
  MemoryPreferences store;
  TenantPrefs prefs(store, [] { return std::optional<QString>(QStringLiteral("dev:a")); });
  EXPECT_TRUE(CanvasTypedHistoryFlag::enabled(prefs));
  ASSERT_TRUE(prefs.setBool(QStringLiteral("zr_typed_history"), false).ok());
  EXPECT_FALSE(CanvasTypedHistoryFlag::enabled(prefs));
  EXPECT_TRUE(CanvasTypedHistoryFlag::enabled(static_cast<Preferences*>(nullptr)));
}

TEST(DesignScreenCommandHostOps, ImageHandlesAnswerTheOldRevisionAndOtherSheetsKeepTheirActiveLayer) {
  StrokeEditor e;
  DesignScreenCommandHost host(e.state);
  e.state._overlayRepaintTick.setValue(4);
  EXPECT_EQ(host.bumpImageHandles(), 4);
  EXPECT_EQ(host.bumpImageHandles(), 5);
  EXPECT_EQ(e.state._overlayRepaintTick.value(), 6);

  e.a._docLayers()->add(std::make_shared<DesignLayer>());
  e.a._docActiveLayerIdx(0);
  host.setActiveLayerIndex(3, 1);
  EXPECT_EQ(e.a._docActiveLayerIdx(), 0);
  host.setActiveLayerIndex(0, 9);
  EXPECT_EQ(e.a._docActiveLayerIdx(), 1);
}

}  // namespace
}  // namespace orv::ui
