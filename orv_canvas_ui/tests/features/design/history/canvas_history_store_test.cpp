#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPromise>
#include <functional>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_manager.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::readFileBytes;
using orv::testing::TempDir;
using orv::testing::writeFileBytes;

template <typename T>
T await(QFuture<T> future) {
  QDeadlineTimer deadline(30000);
  while (!future.isFinished() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  EXPECT_TRUE(future.isFinished());
  if constexpr (!std::is_void_v<T>) return future.result();
}

CanvasCommandPtr moveStep(int from) {
  return std::make_shared<const CanvasCommand>(CanvasCommandKind::layerMove, std::nullopt,
                                               Json{{"sheet", 0}, {"from", from}, {"to", 0}});
}

std::vector<CanvasCommandPtr> moves(int count, int first = 0) {
  std::vector<CanvasCommandPtr> out;
  for (int i = 0; i < count; ++i) out.push_back(moveStep(first + i));
  return out;
}

int linesOf(const fs::path& file) {
  const std::string text = readFileBytes(file);
  return int(std::count(text.begin(), text.end(), '\n'));
}

// The editor's bookkeeping around the store, in its calling order.
struct OpenProject {
  CanvasHistoryStore& store;
  fs::path folder;
  std::vector<CanvasCommandPtr> written{};
  int lineCount = 0;

  Status flush(const CanvasHistoryManager& manager) {
    const std::vector<CanvasCommandPtr> tail = manager.typedTailForPersistence();
    const std::optional<int> n = CanvasHistoryStore::daAccodare(written, tail, manager.limite(), lineCount);
    if (n && *n == 0) {
      written = tail;
      return Status::success();
    }
    const CanvasHistoryStore::Written result =
        n ? await(store.appendCommands(folder, tail, {tail.end() - *n, tail.end()}))
          : await(store.writeLog(folder, tail));
    if (!result.status) return result.status;
    lineCount = result.wholeFileLines.value_or(lineCount + n.value_or(0));
    written = tail;
    return Status::success();
  }

  bool restore(CanvasHistoryManager& manager) {
    const CanvasHistoryStore::Loaded loaded = await(store.loadLog(folder));
    if (!loaded) {
      await(store.discardCorruptLog(folder));
      return false;
    }
    written.clear();
    lineCount = int(loaded->size());
    if (!loaded->empty()) {
      manager.hydrateTypedTail(*loaded);
      written = manager.typedTailForPersistence();
    }
    return true;
  }
};

// A bundle folder with an open project and its history.
class CanvasHistoryStoreFolder : public ::testing::Test {
 protected:
  TempDir dir;
  AtomicWriteQueue queue;
  std::vector<std::pair<QString, QString>> crumbs;
  CanvasHistoryStore store{
      queue, [this](const QString& phase, const QString& detail) { crumbs.emplace_back(phase, detail); }};
  const fs::path log = CanvasHistoryStore::_logPath(dir.path());
  CanvasHistoryManager manager;
  OpenProject project{store, dir.path()};
};

TEST(CanvasHistoryStore, LogPathIsInTheHistoryFolder) {
  EXPECT_EQ(CanvasHistoryStore::_logPath(fs::path("bundle")), fs::path("bundle") / "history" / "log.jsonl");
}

TEST(CanvasHistoryStore, AppendOrRewriteTable) {
  const std::vector<CanvasCommandPtr> w = moves(5);
  auto plus = [&](std::vector<CanvasCommandPtr> base, int count) {
    for (const auto& c : moves(count, 100)) base.push_back(c);
    return base;
  };
  const std::vector<CanvasCommandPtr> undone(w.begin(), w.end() - 1);
  std::vector<CanvasCommandPtr> replaced = undone;
  replaced.push_back(moveStep(9));
  const std::vector<CanvasCommandPtr> slid(w.begin() + 1, w.end());
  struct Case {
    const char* name;
    std::vector<CanvasCommandPtr> written, tail;
    int limite, lines;
    std::optional<int> answer;
  };
  const Case cases[] = {
      {"nothing written", {}, w, 48, 0, std::nullopt},
      {"empty tail", w, {}, 48, 5, std::nullopt},
      {"unchanged", w, w, 48, 5, 0},
      {"three new on top", w, plus(w, 3), 48, 5, 3},
      {"undone", w, undone, 48, 5, std::nullopt},
      {"undone then replaced", w, replaced, 48, 5, std::nullopt},
      {"old end left below the limit", w, slid, 48, 5, std::nullopt},
      {"old end left at the limit", w, plus(slid, 47 - 4 + 1), 48, 5, 44},
      {"start unknown", w, moves(3), 48, 5, std::nullopt},
      {"would pass twice the limit", w, plus(w, 7), 48, 90, std::nullopt},
      {"reaches twice the limit", w, plus(w, 6), 48, 90, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanvasHistoryStore::daAccodare(c.written, c.tail, c.limite, c.lines), c.answer) << c.name;
  }
}

TEST_F(CanvasHistoryStoreFolder, MissingOrBlankLogsLoadEmptyAndBadOnesLoadNothing) {
  EXPECT_EQ(await(store.loadLog(dir.path())), std::optional(std::vector<CanvasCommandPtr>{}));
  fs::create_directories(log.parent_path());
  writeFileBytes(log, "  \n\n");
  EXPECT_EQ(await(store.loadLog(dir.path())), std::optional(std::vector<CanvasCommandPtr>{}));
  writeFileBytes(log, "{\"hv\":2}\n");
  EXPECT_EQ(await(store.loadLog(dir.path())), std::optional(std::vector<CanvasCommandPtr>{}));
  writeFileBytes(log, "{\"hv\":3}\n");
  EXPECT_FALSE(await(store.loadLog(dir.path())));
}

TEST_F(CanvasHistoryStoreFolder, CommitsAppendUndoRewritesAndReopenRestores) {
  for (const auto& c : moves(4)) manager.commitCommand(c);
  ASSERT_TRUE(project.flush(manager));
  EXPECT_EQ(readFileBytes(log), CanvasCommandCodec::encodeLog(manager.typedTailForPersistence()));
  EXPECT_EQ(project.lineCount, 4);

  for (const auto& c : moves(3, 10)) manager.commitCommand(c);
  const std::string before = readFileBytes(log);
  ASSERT_TRUE(project.flush(manager));
  const std::string after = readFileBytes(log);
  EXPECT_EQ(after.substr(0, before.size()), before);  // appended, not rewritten
  EXPECT_EQ(linesOf(log), 1 + 7);
  EXPECT_EQ(project.lineCount, 7);

  manager.undo();
  ASSERT_TRUE(project.flush(manager));
  EXPECT_EQ(readFileBytes(log), CanvasCommandCodec::encodeLog(manager.typedTailForPersistence()));
  EXPECT_EQ(project.lineCount, 6);

  CanvasHistoryManager reopened;
  OpenProject again{store, dir.path()};
  ASSERT_TRUE(again.restore(reopened));
  const auto entries = reopened.undoEntriesForAudit();
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries.back().command->toJsonText(), manager.typedTailForPersistence().back()->toJsonText());
  // The restored commands count as written: one more commit appends one line.
  reopened.commitCommand(moveStep(77));
  ASSERT_TRUE(again.flush(reopened));
  EXPECT_EQ(linesOf(log), 1 + 7);
}

TEST_F(CanvasHistoryStoreFolder, APassAtTwiceTheLimitRewritesTheCurrentTailOnly) {
  for (const auto& c : moves(48)) manager.commitCommand(c);
  ASSERT_TRUE(project.flush(manager));
  for (const auto& c : moves(42, 100)) manager.commitCommand(c);
  ASSERT_TRUE(project.flush(manager));
  EXPECT_EQ(project.lineCount, 90);
  EXPECT_EQ(linesOf(log), 91);
  for (const auto& c : moves(7, 200)) manager.commitCommand(c);
  ASSERT_TRUE(project.flush(manager));
  EXPECT_EQ(project.lineCount, 48);
  EXPECT_EQ(readFileBytes(log), CanvasCommandCodec::encodeLog(manager.typedTailForPersistence()));
}

TEST_F(CanvasHistoryStoreFolder, ACallbackOnlyNewestStepDeletesTheLog) {
  manager.commitCommand(moveStep(1));
  ASSERT_TRUE(project.flush(manager));
  ASSERT_TRUE(fs::exists(CanvasHistoryStore::_logPath(dir.path())));
  manager.commit([] {}, [] {});
  ASSERT_TRUE(project.flush(manager));
  EXPECT_FALSE(fs::exists(CanvasHistoryStore::_logPath(dir.path())));
  EXPECT_EQ(project.lineCount, 0);
}

TEST_F(CanvasHistoryStoreFolder, AppendingToADeletedLogWritesAWholeFileAndCountsIt) {
  for (const auto& c : moves(3)) manager.commitCommand(c);
  ASSERT_TRUE(project.flush(manager));
  fs::remove(log);
  manager.commitCommand(moveStep(9));
  ASSERT_TRUE(project.flush(manager));
  EXPECT_EQ(readFileBytes(log), CanvasCommandCodec::encodeLog(manager.typedTailForPersistence()));
  // The whole tail is in the file now, not just the one appended command.
  EXPECT_EQ(project.lineCount, 4);
}

// The editor logs its first step before the first save has made the project folder.
TEST_F(CanvasHistoryStoreFolder, TheFirstLogOfAProjectMakesItsFolder) {
  OpenProject fresh{store, dir.path() / "drafts" / "p1"};
  manager.commitCommand(moveStep(1));
  ASSERT_TRUE(fresh.flush(manager));
  EXPECT_EQ(readFileBytes(CanvasHistoryStore::_logPath(fresh.folder)),
            CanvasCommandCodec::encodeLog(manager.typedTailForPersistence()));
}

TEST_F(CanvasHistoryStoreFolder, ATornAppendLosesOnlyItsLineAndTheNextAppendStartsClean) {
  for (const auto& c : moves(3)) manager.commitCommand(c);
  ASSERT_TRUE(project.flush(manager));
  const std::string whole = readFileBytes(log);
  writeFileBytes(log, whole + R"({"t":"layer.move","p":{"sheet":0,"fr)");

  CanvasHistoryManager reopened;
  OpenProject again{store, dir.path()};
  ASSERT_TRUE(again.restore(reopened));
  EXPECT_EQ(reopened.undoEntriesForAudit().size(), 3u);
  EXPECT_EQ(readFileBytes(log), whole);
  reopened.commitCommand(moveStep(5));
  ASSERT_TRUE(again.flush(reopened));
  const auto decoded = CanvasCommandCodec::decodeLog(readFileBytes(log));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), 4u);
}

TEST_F(CanvasHistoryStoreFolder, AppendToAFileEndingInAHalfLineRewritesIt) {
  const std::vector<CanvasCommandPtr> tail = moves(2);
  ASSERT_TRUE(await(store.writeLog(dir.path(), {tail[0]})).status);
  writeFileBytes(log, readFileBytes(log) + "{\"t\":");
  const CanvasHistoryStore::Written result = await(store.appendCommands(dir.path(), tail, {tail[1]}));
  ASSERT_TRUE(result.status);
  EXPECT_EQ(result.wholeFileLines, 2);
  EXPECT_EQ(readFileBytes(log), CanvasCommandCodec::encodeLog(tail));
}

// A project's life in flushes: after each, the file is the tail written whole, or the bytes
// it had with exactly the new commands' lines after them, or unchanged, or gone; and the
// line count kept beside it is the file's.
TEST_F(CanvasHistoryStoreFolder, EveryFlushAppendsOrRewritesTheBytesTheRuleGives) {
  enum class Outcome { rewritten, appended, unchanged, removed };
  int serial = 1000;
  auto commit = [&](int count) {
    return [&, count] {
      for (const auto& c : moves(count, serial)) manager.commitCommand(c);
      serial += count;
    };
  };
  struct Step {
    const char* name;
    std::function<void()> act;
    Outcome outcome;
    int lines;
  };
  const Step steps[] = {
      {"first commits", commit(4), Outcome::rewritten, 4},
      {"three on top", commit(3), Outcome::appended, 7},
      {"nothing new", [] {}, Outcome::unchanged, 7},
      {"an undo", [&] { manager.undo(); }, Outcome::rewritten, 6},
      {"an undone step replaced",
       [&] {
         manager.undo();
         commit(1)();
       },
       Outcome::rewritten, 6},
      {"up to the limit", commit(42), Outcome::appended, 48},
      {"the oldest leave at the limit", commit(5), Outcome::appended, 53},
      {"reaching twice the limit", commit(43), Outcome::appended, 96},
      {"passing twice the limit", commit(1), Outcome::rewritten, 48},
      {"the log deleted behind its back",
       [&] {
         fs::remove(log);
         commit(1)();
       },
       Outcome::rewritten, 48},
      {"a crash left half a line",
       [&] {
         writeFileBytes(log, readFileBytes(log) + R"({"t":"layer.move","p":{"sh)");
         commit(1)();
       },
       Outcome::rewritten, 48},
      {"a callback-only newest step", [&] { manager.commit([] {}, [] {}); }, Outcome::removed, 0},
      {"typed steps again", commit(2), Outcome::rewritten, 2},
  };
  std::string before;
  int linesBefore = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    const std::string untouched = fs::exists(log) ? readFileBytes(log) : std::string();
    ASSERT_TRUE(project.flush(manager));
    const std::vector<CanvasCommandPtr> tail = manager.typedTailForPersistence();
    EXPECT_EQ(project.lineCount, step.lines);
    switch (step.outcome) {
      case Outcome::rewritten:
        EXPECT_EQ(readFileBytes(log), CanvasCommandCodec::encodeLog(tail));
        break;
      case Outcome::appended:
        EXPECT_EQ(readFileBytes(log), before + CanvasCommandCodec::encodeLogLines(
                                                   {tail.end() - (step.lines - linesBefore), tail.end()}));
        break;
      case Outcome::unchanged:
        EXPECT_EQ(readFileBytes(log), untouched);
        break;
      case Outcome::removed:
        EXPECT_FALSE(fs::exists(log));
        break;
    }
    if (step.outcome != Outcome::removed) {
      EXPECT_EQ(linesOf(log), 1 + step.lines);
    }
    before = fs::exists(log) ? readFileBytes(log) : std::string();
    linesBefore = step.lines;
  }
}

// Behind another write of the folder an append waits its turn and then finds the file as
// that write left it: present, it gets the line; gone, the tail the caller gave, whatever
// the caller has done with its own list since, is written whole.
TEST_F(CanvasHistoryStoreFolder, AnAppendBehindAnotherWriteOfTheFolderTakesTheFileAsItsTurnFindsIt) {
  for (const bool removedMeanwhile : {false, true}) {
    SCOPED_TRACE(removedMeanwhile ? "the log removed meanwhile" : "the log kept");
    const std::vector<CanvasCommandPtr> first = moves(2);
    ASSERT_TRUE(await(store.writeLog(dir.path(), first)).status);
    const std::string written = readFileBytes(log);
    auto gate = std::make_shared<QPromise<int>>();
    gate->start();
    QFuture<int> busy =
        queue.synchronized<int>(AtomicWriteQueue::keyFor(dir.path()), [gate, this, removedMeanwhile] {
          if (removedMeanwhile) fs::remove(log);
          return gate->future();
        });
    std::vector<CanvasCommandPtr> tail = first;
    tail.push_back(moveStep(7));
    const std::vector<CanvasCommandPtr> given = tail;
    QFuture<CanvasHistoryStore::Written> appended = store.appendCommands(dir.path(), tail, {tail.back()});
    tail.clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(appended.isFinished());
    if (!removedMeanwhile) {
      EXPECT_EQ(readFileBytes(log), written);
    }
    gate->addResult(0);
    gate->finish();
    await(busy);
    const CanvasHistoryStore::Written result = await(appended);
    ASSERT_TRUE(result.status);
    EXPECT_EQ(readFileBytes(log), CanvasCommandCodec::encodeLog(given));
    EXPECT_EQ(result.wholeFileLines, removedMeanwhile ? std::optional<int>(3) : std::nullopt);
  }
}

TEST_F(CanvasHistoryStoreFolder, DiscardLeavesABreadcrumbAndDeletesTheLog) {
  fs::create_directories(log.parent_path());
  writeFileBytes(log, "{\"hv\":2}\nnot json\n");
  EXPECT_FALSE(project.restore(manager));
  EXPECT_FALSE(fs::exists(log));
  ASSERT_EQ(crumbs.size(), 1u);
  EXPECT_EQ(crumbs[0].first, QStringLiteral("history.discarded"));
  EXPECT_EQ(crumbs[0].second, QString::fromStdU16String(dir.path().u16string()));
  // Discarding a log that is not there is harmless.
  await(store.discardCorruptLog(dir.path()));
}

}  // namespace
}  // namespace orv::ui
