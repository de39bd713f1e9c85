#include "platform/src/atomic_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <thread>

#include "platform/testing/test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;
using StopAfter = AtomicWriteOptions::StopAfter;

// Names in the folder that a write leaves behind while in progress.
std::vector<std::string> tempFilesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) out.push_back(name);
  }
  return out;
}

TEST(AtomicFile, WritesTheTargetAndKeepsThePreviousVersionAsBackup) {
  TempDir dir;
  const fs::path target = dir / "manifest.json";
  ASSERT_TRUE(writeFileAtomic(target, "first").ok());
  EXPECT_EQ(readFileBytes(target), "first");
  EXPECT_FALSE(fs::exists(backupPathFor(target)));  // nothing to keep yet

  ASSERT_TRUE(writeFileAtomic(target, "second").ok());
  ASSERT_TRUE(writeFileAtomic(target, "third").ok());
  EXPECT_EQ(readFileBytes(target), "third");
  EXPECT_EQ(readFileBytes(dir / "manifest.json.bak"), "second");
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST(AtomicFile, WithoutBackupNoBakFileAppears) {
  TempDir dir;
  const fs::path target = dir / "entry.json";
  AtomicWriteOptions options;
  options.keepBackup = false;
  ASSERT_TRUE(writeFileAtomic(target, "a", options).ok());
  ASSERT_TRUE(writeFileAtomic(target, "b", options).ok());
  EXPECT_EQ(readFileBytes(target), "b");
  EXPECT_FALSE(fs::exists(backupPathFor(target)));
}

TEST(AtomicFile, AnEmptyTargetDoesNotReplaceAnOlderBackup) {
  TempDir dir;
  const fs::path target = dir / "project.json";
  writeFileBytes(target, "");
  writeFileBytes(backupPathFor(target), "good old");
  ASSERT_TRUE(writeFileAtomic(target, "new").ok());
  EXPECT_EQ(readFileBytes(target), "new");
  EXPECT_EQ(readFileBytes(backupPathFor(target)), "good old");
}

TEST(AtomicFile, ABackupThatCannotBeMadeDoesNotStopTheWrite) {
  TempDir dir;
  const fs::path target = dir / "manifest.json";
  writeFileBytes(target, "old");
  fs::create_directories(backupPathFor(target) / "occupied");
  ASSERT_TRUE(writeFileAtomic(target, "new").ok());
  EXPECT_EQ(readFileBytes(target), "new");
  EXPECT_TRUE(fs::is_directory(backupPathFor(target)));
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST(AtomicFile, BackupStaysIntactWhenTheTargetIsRewritten) {
  // The backup may share the target's storage (a hard link); a rewrite must still
  // never reach into it.
  TempDir dir;
  const fs::path target = dir / "doc";
  ASSERT_TRUE(writeFileAtomic(target, "v1").ok());
  ASSERT_TRUE(writeFileAtomic(target, "v2").ok());
  ASSERT_TRUE(writeFileAtomic(target, "v3-longer").ok());
  EXPECT_EQ(readFileBytes(backupPathFor(target)), "v2");
  EXPECT_EQ(readFileBytes(target), "v3-longer");
}

TEST(AtomicFile, WritesEmptyAndBinaryContentExactly) {
  TempDir dir;
  const QByteArray binary("\0\x01\xff\r\n\x1a", 6);
  ASSERT_TRUE(writeFileAtomic(dir / "bin", binary).ok());
  EXPECT_EQ(readFileBytes(dir / "bin"), binary.toStdString());
  ASSERT_TRUE(writeFileAtomic(dir / "empty", QByteArray()).ok());
  EXPECT_TRUE(fs::exists(dir / "empty"));
  EXPECT_EQ(fs::file_size(dir / "empty"), 0u);
}

TEST(AtomicFile, FailuresLeaveNoTemporaryFileAndNameThePath) {
  TempDir dir;
  const Status missingFolder = writeFileAtomic(dir / "absent" / "file", "x");
  EXPECT_FALSE(missingFolder.ok());
  EXPECT_TRUE(missingFolder.error().contains(QStringLiteral("absent")));
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());

  // The target name is taken by a folder: the rename fails after the temp was written.
  fs::create_directory(dir / "taken");
  EXPECT_FALSE(writeFileAtomic(dir / "taken", "x").ok());
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
}

TEST(AtomicFile, TemporaryNamesSitBesideTheTargetWithThePid) {
  TempDir dir;
  const fs::path target = dir / "manifest.json";
  const fs::path temp = atomicTempPathFor(target);
  EXPECT_EQ(temp.parent_path(), target.parent_path());
  const std::string prefix = "manifest.json.tmp-" + std::to_string(QCoreApplication::applicationPid()) + "-";
  EXPECT_EQ(temp.filename().string().rfind(prefix, 0), 0u) << temp;
  EXPECT_NE(atomicTempPathFor(target), temp);
}

// A write killed at each point of its way leaves the previous content readable, and
// the target is never missing or cut short.
TEST(AtomicFile, AnInterruptedWriteLeavesThePreviousContentReadable) {
  for (const StopAfter stop : {StopAfter::TempWritten, StopAfter::BackupMade}) {
    TempDir dir;
    const fs::path target = dir / "manifest.json";
    ASSERT_TRUE(writeFileAtomic(target, "old-old-old").ok());
    AtomicWriteOptions options;
    options.stopAfter = stop;
    EXPECT_FALSE(writeFileAtomic(target, "new", options).ok());

    EXPECT_EQ(readFileBytes(target), "old-old-old") << static_cast<int>(stop);
    const std::optional<RecoveredFile> read = readFileWithBackup(target);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->bytes, QByteArray("old-old-old"));
    EXPECT_FALSE(read->fromBackup);
    if (stop == StopAfter::BackupMade) {
      EXPECT_EQ(readFileBytes(backupPathFor(target)), "old-old-old");
    }
    EXPECT_EQ(tempFilesIn(dir.path()).size(), 1u);  // the killed write's temp stays
  }
}

TEST(AtomicFile, AReaderNeverFindsTheTargetMissingOrPartial) {
  TempDir dir;
  const fs::path target = dir / "manifest.json";
  const QByteArray a(4096, 'a');
  const QByteArray b(8192, 'b');
  ASSERT_TRUE(writeFileAtomic(target, a).ok());

  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    while (!done.load()) {
      const std::string seen = readFileBytes(target);
      if (seen != a.toStdString() && seen != b.toStdString()) ++bad;
    }
  });
  // A failed write stops the loop but never skips the join: a running std::thread left
  // unjoined ends the whole test program.
  int written = 0;
  while (written < 300 && writeFileAtomic(target, written % 2 ? a : b).ok()) ++written;
  done = true;
  reader.join();
  EXPECT_EQ(written, 300);
  EXPECT_EQ(bad.load(), 0);
}

TEST(AtomicFile, ReadFallsBackToTheBackup) {
  const auto acceptJsonObject = [](const QByteArray& bytes) {
    return bytes.startsWith('{') && bytes.endsWith('}');
  };
  struct Case {
    const char* name;
    std::optional<std::string> target, backup;
    std::optional<std::string> expected;
    bool fromBackup;
  };
  const Case cases[] = {
      {"valid target", "{\"a\":1}", "{\"a\":0}", "{\"a\":1}", false},
      {"truncated target", "{", "{\"a\":0}", "{\"a\":0}", true},
      {"missing target", std::nullopt, "{\"a\":0}", "{\"a\":0}", true},
      {"empty target, no backup", "", std::nullopt, std::nullopt, false},
      {"both refused", "{", "oops", std::nullopt, false},
      {"nothing at all", std::nullopt, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path target = dir / "project.json";
    if (c.target) writeFileBytes(target, *c.target);
    if (c.backup) writeFileBytes(backupPathFor(target), *c.backup);
    const std::optional<RecoveredFile> read = readFileWithBackup(target, acceptJsonObject);
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.name;
    if (read) {
      EXPECT_EQ(read->bytes.toStdString(), *c.expected) << c.name;
      EXPECT_EQ(read->fromBackup, c.fromBackup) << c.name;
    }
  }
}

TEST(AtomicFile, ReadWithoutValidatorTakesAnyReadableTarget) {
  TempDir dir;
  writeFileBytes(dir / "f", "");
  writeFileBytes(dir / "f.bak", "older");
  const std::optional<RecoveredFile> read = readFileWithBackup(dir / "f");
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->bytes.isEmpty());
  EXPECT_FALSE(read->fromBackup);
}

}  // namespace
}  // namespace orv
