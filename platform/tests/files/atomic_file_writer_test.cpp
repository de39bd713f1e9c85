#include "platform/src/files/atomic_file_writer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "platform/testing/test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::TempDir;

bool waitFor(const QFuture<Status>& future) {
  QDeadlineTimer deadline(30000);
  while (!future.isFinished() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return future.isFinished() && future.result().ok();
}

TEST(AtomicFileWriter, WritesKeepABackupOnlyWhenAsked) {
  TempDir dir;
  const fs::path target = dir / "manifest.json";
  ASSERT_TRUE(waitFor(AtomicFileWriter::writeString(target, QStringLiteral("{\"a\":1}"))));
  ASSERT_TRUE(waitFor(AtomicFileWriter::writeString(target, QStringLiteral("{\"a\":2}"))));
  EXPECT_FALSE(fs::exists(backupPathFor(target)));
  ASSERT_TRUE(waitFor(AtomicFileWriter::writeString(target, QStringLiteral("{\"a\":3}"), true)));
  EXPECT_EQ(readFileBytes(backupPathFor(target)), "{\"a\":2}");
  ASSERT_TRUE(waitFor(AtomicFileWriter::writeBytes(target, QByteArray("{"))));
  EXPECT_EQ(readFileBytes(backupPathFor(target)), "{\"a\":2}");
  // The broken file falls back to its backup.
  EXPECT_EQ(AtomicFileWriter::readJsonWithBackup(target), QByteArray("{\"a\":2}"));
  EXPECT_FALSE(AtomicFileWriter::queue().isPending(AtomicFileWriter::keyFor(target)));
}

TEST(AtomicFileWriter, TextIsWrittenAsUtf8) {
  TempDir dir;
  const fs::path target = dir / "nota.txt";
  ASSERT_TRUE(waitFor(AtomicFileWriter::writeString(target, QStringLiteral("caffè"))));
  EXPECT_EQ(readFileBytes(target), "caff\xC3\xA8");
}

}  // namespace
}  // namespace orv
