#include "orv_canvas_ui/src/features/design/history/canvas_history_manager.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_image_commands.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

CanvasCommandPtr command(CanvasCommandKind kind = CanvasCommandKind::layerMove,
                         std::optional<QString> layerId = std::nullopt) {
  return std::make_shared<const CanvasCommand>(kind, layerId, Json::object());
}

TEST(CanvasHistoryManager, EmptyManagerUndoesAndRedoesNothing) {
  CanvasHistoryManager manager;
  EXPECT_EQ(manager.limite(), 48);
  EXPECT_FALSE(manager.undo());
  EXPECT_FALSE(manager.redo());
  manager.commitCommand(command());
  manager.undo();
  ASSERT_TRUE(manager.canRedo());
  manager.clear();
  EXPECT_FALSE(manager.canUndo());
  EXPECT_FALSE(manager.canRedo());
  // An empty undo stack leaves the redo stack alone.
  manager.commitCommand(command());
  manager.undo();
  EXPECT_FALSE(manager.undo());
  EXPECT_TRUE(manager.canRedo());
}

TEST(CanvasHistoryManager, UndoAndRedoMoveEntriesAndRunOnlyCallbacks) {
  CanvasHistoryManager manager;
  std::vector<std::string> calls;
  manager.commit([&] { calls.push_back("undo"); }, [&] { calls.push_back("redo"); }, QStringLiteral("lay_1"));
  const CanvasCommandPtr typed = command(CanvasCommandKind::strokeAdd, QStringLiteral("lay_2"));
  manager.commitCommand(typed);
  EXPECT_EQ(manager.callbackOnlyCount(), 1);

  const std::optional<CanvasHistEntry> first = manager.undo();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->command, typed);
  EXPECT_EQ(first->layerId, QStringLiteral("lay_2"));
  EXPECT_TRUE(calls.empty());

  const std::optional<CanvasHistEntry> second = manager.undo();
  ASSERT_TRUE(second && second->isCallbackOnly());
  EXPECT_EQ(calls, std::vector<std::string>{"undo"});
  EXPECT_EQ(manager.callbackOnlyCount(), 0);
  EXPECT_TRUE(manager.hasClosureEntries());  // the callback-only step waits on the redo stack
  ASSERT_EQ(manager.redoEntries().size(), 2u);
  EXPECT_EQ(manager.redoEntries().back().layerId, QStringLiteral("lay_1"));

  manager.redo();
  EXPECT_EQ(calls, (std::vector<std::string>{"undo", "redo"}));
  EXPECT_EQ(manager.callbackOnlyCount(), 1);
  manager.redo();
  EXPECT_EQ(manager.undoEntriesForAudit().back().command, typed);
}

TEST(CanvasHistoryManager, ACommitOfEitherFormEmptiesTheRedoStack) {
  CanvasHistoryManager manager;
  manager.commitCommand(command());
  manager.commitCommand(command());
  manager.undo();
  manager.undo();
  manager.commit([] {}, [] {});
  EXPECT_FALSE(manager.canRedo());
  manager.undo();
  manager.commitCommand(command());
  EXPECT_FALSE(manager.canRedo());
  EXPECT_FALSE(manager.hasClosureEntries());
}

TEST(CanvasHistoryManager, TheFortyNinthCallbackOnlyCommitDropsFromTheOldestEnd) {
  CanvasHistoryManager manager;
  manager.impostaLimite(400);
  std::vector<CanvasCommandPtr> typed;
  for (int i = 0; i < 3; ++i) typed.push_back(command());
  manager.commitCommand(typed[0]);
  manager.commit([] {}, [] {});  // the oldest callback-only entry
  manager.commitCommand(typed[1]);
  for (int i = 0; i < 47; ++i) manager.commit([] {}, [] {});
  manager.commitCommand(typed[2]);
  EXPECT_EQ(manager.callbackOnlyCount(), 48);
  EXPECT_EQ(manager.undoEntriesForAudit().size(), 51u);

  manager.commit([] {}, [] {});
  EXPECT_EQ(manager.callbackOnlyCount(), 48);
  const auto entries = manager.undoEntriesForAudit();
  ASSERT_EQ(entries.size(), 50u);  // typed[0] and the oldest callback-only entry left together
  EXPECT_EQ(entries.front().command, typed[1]);
}

TEST(CanvasHistoryManager, LimitIsClampedAndTrimsAtOnce) {
  CanvasHistoryManager manager;
  manager.impostaLimite(400);
  std::vector<CanvasCommandPtr> commands;
  for (int i = 0; i < 100; ++i) {
    commands.push_back(command());
    manager.commitCommand(commands.back());
  }
  manager.impostaLimite(48);
  const auto entries = manager.undoEntriesForAudit();
  ASSERT_EQ(entries.size(), 48u);
  EXPECT_EQ(entries.front().command, commands[52]);
  manager.impostaLimite(10);
  EXPECT_EQ(manager.limite(), 48);
  manager.impostaLimite(1000);
  EXPECT_EQ(manager.limite(), 400);
  manager.clear();
  EXPECT_EQ(manager.limite(), 400);
}

TEST(CanvasHistoryManager, RedoAfterALoweredLimitMayPassTheLimitUntilTheNextCommit) {
  CanvasHistoryManager manager;
  manager.impostaLimite(60);
  for (int i = 0; i < 60; ++i) manager.commitCommand(command());
  for (int i = 0; i < 10; ++i) manager.undo();
  manager.impostaLimite(48);
  for (int i = 0; i < 10; ++i) manager.redo();
  EXPECT_EQ(manager.undoEntriesForAudit().size(), 58u);
  manager.commitCommand(command());
  EXPECT_EQ(manager.undoEntriesForAudit().size(), 48u);
}

TEST(CanvasHistoryManager, TypedTailStopsAtTheNewestCallbackOnlyEntry) {
  CanvasHistoryManager manager;
  const CanvasCommandPtr a = command();
  const CanvasCommandPtr b = command();
  const CanvasCommandPtr c = command();
  manager.commitCommand(a);
  EXPECT_EQ(manager.typedTailForPersistence(), std::vector<CanvasCommandPtr>{a});
  manager.commit([] {}, [] {});
  EXPECT_TRUE(manager.typedTailForPersistence().empty());
  manager.commitCommand(b);
  manager.commitCommand(c);
  EXPECT_EQ(manager.typedTailForPersistence(), (std::vector<CanvasCommandPtr>{b, c}));
  manager.undo();
  EXPECT_EQ(manager.typedTailForPersistence(), std::vector<CanvasCommandPtr>{b});
}

TEST(CanvasHistoryManager, HydrateKeepsTheNewestCommandsOnlyIntoEmptyStacks) {
  CanvasHistoryManager manager;
  manager.impostaLimite(96);
  std::vector<CanvasCommandPtr> log;
  for (int i = 0; i < 130; ++i)
    log.push_back(command(CanvasCommandKind::strokeAdd, QStringLiteral("lay_%1").arg(i)));
  manager.hydrateTypedTail(log);
  const auto entries = manager.undoEntriesForAudit();
  ASSERT_EQ(entries.size(), 96u);
  EXPECT_EQ(entries.front().command, log[34]);
  EXPECT_EQ(entries.front().layerId, QStringLiteral("lay_34"));
  EXPECT_EQ(manager.callbackOnlyCount(), 0);

  CanvasHistoryManager busy;
  busy.commitCommand(command());
  busy.undo();
  busy.hydrateTypedTail(log);
  EXPECT_TRUE(busy.undoEntriesForAudit().empty());
}

TEST(CanvasHistoryManager, CacheScopeFollowsTheEntrysLayer) {
  CanvasHistoryManager manager;
  manager.commitCommand(command(CanvasCommandKind::strokeAdd, QStringLiteral("lay_9")));
  manager.commitCommand(command(CanvasCommandKind::layerList));
  manager.commitCommand(command(CanvasCommandKind::layerList), QStringLiteral("lay_given"));
  std::vector<QString> scopes;
  for (const CanvasHistEntry& entry : manager.undoEntriesForAudit()) {
    applyHistoryCacheScope(
        entry, [&] { scopes.push_back(QStringLiteral("*")); },
        [&](const QString& id) { scopes.push_back(id); });
  }
  EXPECT_EQ(scopes, (std::vector<QString>{"lay_9", "*", "lay_given"}));
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

// A bundle whose manifest names only the image's current pixels, with the blobs of an
// earlier raster edit and one real leftover, all past the collector's grace time.
class HistoryBlobsInABundle : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectBundleGc::clearRefCache();
    orv::testing::writeFileBytes(dir / "manifest.json",
                                 R"({"v":3,"layers":[{"images":[{"file":"images/i-3.png"}]}]})");
    for (const char* ref :
         {"images/i-3.png", "history/blobs/i-1.png", "images/i-2.png", "images/leftover.png"}) {
      const fs::path file = dir.path() / ref;
      fs::create_directories(file.parent_path());
      orv::testing::writeFileBytes(file, "png");
      testing::makeOld(file, std::chrono::minutes(10));
    }
  }
  // "image.raster" from the pixels of history/blobs/i-1.png to those of images/i-2.png.
  static CanvasCommandPtr rasterEdit() {
    Json before = CanvasImageCommands::rasterSide(Json{{"x", 0}}, QStringLiteral("tk1"));
    Json after = CanvasImageCommands::rasterSide(Json{{"x", 0}}, QStringLiteral("tk2"));
    CanvasImageCommands::bindBlob(before, QStringLiteral("history/blobs/i-1.png"), 4, 4);
    CanvasImageCommands::bindBlob(after, QStringLiteral("images/i-2.png"), 4, 4);
    return CanvasImageCommands::raster(QStringLiteral("i"), QStringLiteral("L1"), before, after);
  }
  bool exists(const char* ref) const { return fs::exists(dir.path() / ref); }

  orv::testing::TempDir dir;
};

TEST_F(HistoryBlobsInABundle, ASaveKeepsTheBlobsOfUndoAndRedoSteps) {
  auto manager = std::make_unique<CanvasHistoryManager>();
  manager->commitCommand(rasterEdit());
  manager->commitCommand(command());
  manager->undo();
  manager->undo();  // the raster edit now waits on the redo stack
  EXPECT_EQ(manager->blobRefsInUse(), (QSet<QString>{"history/blobs/i-1.png", "images/i-2.png"}));

  // A bundle save collects with the refs held in memory, as the store does.
  AtomicWriteQueue queue;
  ProjectBundleStore store(queue, Cloud::instance(), nullptr);
  const QByteArray manifest = QByteArray::fromStdString(orv::testing::readFileBytes(dir / "manifest.json"));
  ASSERT_TRUE(testing::waitResult(store.writeProjectFilesRouted(dir.path(), manifest, {})).ok());
  EXPECT_TRUE(exists("history/blobs/i-1.png"));
  EXPECT_TRUE(exists("images/i-2.png"));
  EXPECT_TRUE(exists("images/i-3.png"));
  EXPECT_FALSE(exists("images/leftover.png"));

  manager->redo();  // back on the undo stack: still needed
  EXPECT_EQ(ProjectBundleGc::collect(dir.path(), ProjectBundleGc::liveRefs()), 0);
  EXPECT_TRUE(exists("images/i-2.png"));

  manager.reset();  // the editor closed: nothing in memory needs them any more
  EXPECT_EQ(ProjectBundleGc::collect(dir.path(), ProjectBundleGc::liveRefs()), 2);
  EXPECT_FALSE(exists("history/blobs/i-1.png"));
  EXPECT_FALSE(exists("images/i-2.png"));
}

}  // namespace
}  // namespace orv::ui
