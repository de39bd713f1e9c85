#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPromise>
#include <QStringList>

#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFileBytes;

class LogCapture {
 public:
  LogCapture() {
    Logger::instance().setSink([this](const QString& line) { lines.append(line); });
  }
  ~LogCapture() { Logger::instance().setSink({}); }
  QStringList lines;
};

std::string temp(const fs::path& target, qint64 pid) {
  return target.filename().string() + ".tmp-" + std::to_string(pid) + "-12345";
}

TEST(AtomicWriteQueueRead, InvalidJsonFallsBackToAValidBackupAndLogsIt) {
  TempDir dir;
  AtomicWriteQueue queue;
  const fs::path file = dir / "manifest.json";
  writeFileBytes(file, "{");
  writeFileBytes(backupPathFor(file), R"({"v":3})");
  LogCapture log;
  const std::optional<QByteArray> read = queue.readJsonWithBackup(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, QByteArray(R"({"v":3})"));
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_TRUE(log.lines[0].startsWith("[store] recupero da backup: ")) << log.lines[0].toStdString();
  EXPECT_TRUE(log.lines[0].endsWith("manifest.json.bak"));
  // The reader that says which file served: the backup here, the main file once it reads.
  const std::optional<RecoveredFile> recovered = queue.readJsonOrItsBackup(file);
  ASSERT_TRUE(recovered);
  EXPECT_TRUE(recovered->fromBackup);
  writeFileBytes(file, R"({"v":4})");
  const std::optional<RecoveredFile> main = queue.readJsonOrItsBackup(file);
  ASSERT_TRUE(main);
  EXPECT_FALSE(main->fromBackup);
  EXPECT_EQ(main->bytes, QByteArray(R"({"v":4})"));
}

TEST(AtomicWriteQueueRead, UnusableFilesGiveNothing) {
  TempDir dir;
  AtomicWriteQueue queue;
  const fs::path file = dir / "project.json";
  EXPECT_FALSE(queue.readJsonWithBackup(file));  // missing
  writeFileBytes(file, "");
  EXPECT_FALSE(queue.readJsonWithBackup(file));  // empty, no backup
  writeFileBytes(file, "\xff\xfe{}");
  writeFileBytes(backupPathFor(file), "[1,");
  EXPECT_FALSE(queue.readJsonWithBackup(file));
  writeFileBytes(file, R"("a")");
  EXPECT_EQ(queue.readJsonWithBackup(file).value_or("none"), QByteArray(R"("a")"));
}

TEST(AtomicWriteQueueRead, MaterializedBackupReadsOnlyTheBackupAfterFetchingIt) {
  TempDir dir;
  AtomicWriteQueue queue;
  const fs::path file = dir / "manifest.json";
  writeFileBytes(file, R"({"v":3})");  // the target itself never answers this read
  std::vector<std::pair<fs::path, std::chrono::milliseconds>> fetched;
  const auto fetchFromCloud = [&](const fs::path& asked, std::chrono::milliseconds timeout) {
    fetched.emplace_back(asked, timeout);
    writeFileBytes(asked, R"({"v":2})");
  };
  LogCapture log;
  EXPECT_FALSE(queue.readBackupJsonMaterialized(file));
  EXPECT_TRUE(log.lines.isEmpty());

  const std::optional<QByteArray> read = queue.readBackupJsonMaterialized(file, fetchFromCloud);
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0].first, backupPathFor(file));
  EXPECT_EQ(fetched[0].second, std::chrono::milliseconds(15000));
  EXPECT_EQ(read.value_or("none"), QByteArray(R"({"v":2})"));
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_TRUE(log.lines[0].startsWith("[store] recupero documento da backup: "))
      << log.lines[0].toStdString();
  EXPECT_TRUE(log.lines[0].endsWith("manifest.json.bak"));

  // A broken or empty backup gives nothing, and never its own ".bak".
  writeFileBytes(backupPathFor(backupPathFor(file)), R"({"v":1})");
  for (const char* broken : {"", "{", "[1,"}) {
    writeFileBytes(backupPathFor(file), broken);
    EXPECT_FALSE(queue.readBackupJsonMaterialized(file)) << broken;
  }
  EXPECT_EQ(log.lines.size(), 1);
}

TEST(AtomicWriteQueueRead, StaleTemporaryFilesAreCleanedUnlessAWriteIsInFlight) {
  TempDir dir;
  AtomicWriteQueue queue;
  const fs::path manifest = dir / "manifest.json";
  const fs::path log = dir / "log.jsonl";
  const qint64 pid = QCoreApplication::applicationPid();
  writeFileBytes(manifest, "{}");
  const fs::path stale = dir / temp(manifest, pid);
  const fs::path inFlight = dir / temp(log, pid);
  const fs::path leading = dir / ".tmp-1-2";
  const fs::path foreignFresh = dir / temp(manifest, pid + 1);
  const fs::path foreignOld = dir / (temp(manifest, pid + 2));
  for (const fs::path& p : {stale, inFlight, leading, foreignFresh, foreignOld}) writeFileBytes(p, "x");
  fs::last_write_time(foreignOld, fs::file_time_type::clock::now() - std::chrono::hours(2));
  fs::create_directory(dir / "images");
  const fs::path nested = dir / "images" / temp(dir / "images" / "a.png", pid);
  writeFileBytes(nested, "x");

  // A write queued on the log's own key keeps its temporary file.
  QPromise<Status> hold;
  hold.start();
  QFuture<Status> holding =
      queue.synchronized<Status>(AtomicWriteQueue::keyFor(log), [&hold] { return hold.future(); });
  ASSERT_TRUE(queue.readJsonWithBackup(manifest));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(inFlight));
  EXPECT_TRUE(fs::exists(leading));
  EXPECT_TRUE(fs::exists(foreignFresh));
  EXPECT_FALSE(fs::exists(foreignOld));
  EXPECT_TRUE(fs::exists(nested));  // only the file's own folder is cleaned

  // While a folder-level action runs, nothing in the folder is touched.
  writeFileBytes(stale, "x");
  QPromise<Status> folderHold;
  folderHold.start();
  QFuture<Status> folderAction = queue.synchronized<Status>(AtomicWriteQueue::keyFor(dir.path()),
                                                            [&folderHold] { return folderHold.future(); });
  queue.cleanupStaleTemps(manifest);
  EXPECT_TRUE(fs::exists(stale));

  for (QPromise<Status>* p : {&hold, &folderHold}) {
    p->addResult(Status::success());
    p->finish();
  }
  QDeadlineTimer deadline(10000);
  while ((!holding.isFinished() || !folderAction.isFinished() ||
          queue.isPending(AtomicWriteQueue::keyFor(log))) &&
         !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  queue.cleanupStaleTemps(manifest);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(inFlight));
}

}  // namespace
}  // namespace orv
