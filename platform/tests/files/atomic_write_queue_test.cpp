#include "platform/src/files/atomic_write_queue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <stdexcept>

#include "platform/testing/test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::TempDir;

// Spins the event loop until the future is done; the deadline only stops a hang.
template <typename T>
bool waitForFuture(const QFuture<T>& future) {
  QDeadlineTimer deadline(30000);
  while (!future.isFinished() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return future.isFinished();
}

TEST(AtomicWriteQueue, ManyWritesToOnePathRunInQueueOrder) {
  TempDir dir;
  AtomicWriteQueue queue;
  const fs::path target = dir / "log.jsonl";
  const QString key = AtomicWriteQueue::keyFor(target);
  constexpr int kWrites = 200;
  std::vector<int> completed;
  std::vector<QFuture<Status>> futures;
  for (int i = 0; i < kWrites; ++i) {
    // Each action checks, on its worker, that the one queued before it has written.
    futures.push_back(queue.runInTurn<Status>(key, [target, i] {
      const std::string before = readFileBytes(target);
      const std::string expected = i == 0 ? std::string() : std::to_string(i - 1);
      if (before != expected) return Status::failure(QStringLiteral("out of order at %1").arg(i));
      return writeFileAtomic(target, QByteArray::number(i));
    }));
    futures.back().then(&queue, [&completed, i](Status) { completed.push_back(i); });
  }
  ASSERT_TRUE(waitForFuture(futures.back()));
  QCoreApplication::processEvents();
  for (int i = 0; i < kWrites; ++i) {
    ASSERT_TRUE(futures[i].result().ok()) << futures[i].result().error().toStdString();
  }
  EXPECT_EQ(readFileBytes(target), std::to_string(kWrites - 1));
  ASSERT_EQ(completed.size(), size_t(kWrites));
  for (int i = 0; i < kWrites; ++i) EXPECT_EQ(completed[i], i);
}

TEST(AtomicWriteQueue, AFailedOrThrowingActionDoesNotStopTheChain) {
  TempDir dir;
  AtomicWriteQueue queue;
  const fs::path target = dir / "manifest.json";
  const QString key = AtomicWriteQueue::keyFor(target);
  QFuture<Status> first = queue.writeFile(target, "first");
  QFuture<Status> failing =
      queue.runInTurn<Status>(key, [] { return Status::failure(QStringLiteral("disk full")); });
  QFuture<Status> throwing =
      queue.runInTurn<Status>(key, []() -> Status { throw std::runtime_error("boom"); });
  QFuture<Status> startFails =
      queue.synchronized<Status>(key, []() -> QFuture<Status> { throw std::runtime_error("no start"); });
  QFuture<Status> last = queue.writeFile(target, "last");
  ASSERT_TRUE(waitForFuture(last));

  EXPECT_TRUE(first.result().ok());
  EXPECT_EQ(failing.result().error(), QStringLiteral("disk full"));
  EXPECT_ANY_THROW(throwing.waitForFinished());
  EXPECT_THROW(startFails.waitForFinished(), std::runtime_error);
  EXPECT_TRUE(last.result().ok());
  EXPECT_EQ(readFileBytes(target), "last");
  EXPECT_EQ(readFileBytes(backupPathFor(target)), "first");
}

TEST(AtomicWriteQueue, AKeyIsPendingOnlyWhileActionsAreQueuedOrRunning) {
  TempDir dir;
  AtomicWriteQueue queue;
  const fs::path target = dir / "thumb.png";
  const QString key = AtomicWriteQueue::keyFor(target);
  EXPECT_FALSE(queue.isPending(key));
  QFuture<Status> a = queue.writeFile(target, "a");
  QFuture<Status> b = queue.writeFile(target, "b");
  EXPECT_TRUE(queue.isPending(key));
  ASSERT_TRUE(waitForFuture(a));
  EXPECT_TRUE(queue.isPending(key) || b.isFinished());
  ASSERT_TRUE(waitForFuture(b));
  QCoreApplication::processEvents();
  EXPECT_FALSE(queue.isPending(key));
}

// The later flush of appended files: one turn on their key after the delay, which keeps
// the bytes and never brings back a file deleted in the meantime.
TEST(AtomicWriteQueue, ALaterFlushTakesItsTurnAndLeavesADeletedFileDeleted) {
  TempDir dir;
  AtomicWriteQueue queue;
  const fs::path kept = dir / "log.jsonl";
  const fs::path gone = dir / "old.jsonl";
  const QString key = AtomicWriteQueue::keyFor(dir.path());
  ASSERT_TRUE(waitForFuture(queue.writeFile(kept, "{\"hv\":2}\n")));
  ASSERT_TRUE(waitForFuture(queue.writeFile(gone, "{}\n")));
  QCoreApplication::processEvents();
  queue.syncSoon(key, kept);
  queue.syncSoon(key, gone);
  queue.syncSoon(key, kept);
  fs::remove(gone);
  EXPECT_FALSE(queue.isPending(key));
  QDeadlineTimer deadline(30000);
  bool tookTurn = false;
  while (!deadline.hasExpired() && !(tookTurn && !queue.isPending(key))) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    tookTurn = tookTurn || queue.isPending(key);
  }
  EXPECT_TRUE(tookTurn);
  EXPECT_FALSE(queue.isPending(key));
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_EQ(readFileBytes(kept), "{\"hv\":2}\n");
}

TEST(AtomicWriteQueue, ResultsArriveOnTheQueueThreadWhileWorkRunsElsewhere) {
  TempDir dir;
  AtomicWriteQueue queue;
  QThread* workThread = nullptr;
  QThread* resultThread = nullptr;
  QFuture<int> done = queue.runInTurn<int>(QStringLiteral("k"), [&workThread] {
    workThread = QThread::currentThread();
    return 7;
  });
  QFuture<void> seen = done.then(&queue, [&resultThread](int) { resultThread = QThread::currentThread(); });
  ASSERT_TRUE(waitForFuture(seen));
  EXPECT_EQ(done.result(), 7);
  EXPECT_NE(workThread, queue.thread());
  EXPECT_EQ(resultThread, queue.thread());
}

TEST(AtomicWriteQueue, AFolderActionWaitsForTheFolderKeyOnly) {
  // A folder-level action and writes of single files use different keys; the folder
  // chain orders folder actions among themselves.
  TempDir dir;
  AtomicWriteQueue queue;
  const QString folderKey = AtomicWriteQueue::keyFor(dir.path() / "");
  EXPECT_EQ(folderKey, AtomicWriteQueue::keyFor(dir.path()));
  std::vector<QString> order;
  auto step = [&order](QString name) {
    return [&order, name] {
      order.push_back(name);
      return QtFuture::makeReadyFuture(Status::success());
    };
  };
  queue.synchronized<Status>(folderKey, step(QStringLiteral("folder 1")));
  QFuture<Status> second = queue.synchronized<Status>(folderKey, step(QStringLiteral("folder 2")));
  ASSERT_TRUE(waitForFuture(second));
  EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("folder 1"), QStringLiteral("folder 2")}));
}

TEST(AtomicWriteQueue, KeysOfOnePathWrittenDifferentlyMatch) {
  EXPECT_EQ(AtomicWriteQueue::keyFor(fs::path("/a/b/../c/./file")),
            AtomicWriteQueue::keyFor(fs::path("/a/c/file")));
  EXPECT_NE(AtomicWriteQueue::keyFor(fs::path("/a/c")), AtomicWriteQueue::keyFor(fs::path("/a/c/file")));
}

}  // namespace
}  // namespace orv
