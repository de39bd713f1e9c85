#include "platform/src/files/atomic_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <thread>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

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

// A project-like folder and a second one outside it, each with a file, a subfolder and
// a backup, that links inside the first may point to.
struct LinkedTrees {
  TempDir base;
  fs::path root = base / "root";
  fs::path outside = base / "outside";
  LinkedTrees() {
    for (const fs::path& top : {root, outside}) {
      fs::create_directories(top / "sub");
      writeFileBytes(top / "doc.json", "{\"from\":\"" + top.filename().string() + "\"}");
      writeFileBytes(top / "doc.json.bak", "{\"from\":\"" + top.filename().string() + " backup\"}");
      writeFileBytes(top / "sub" / "blob.png", top.filename().string() + " pixels");
    }
  }
  // Replaces an entry of the root by a link to the same entry outside.
  void link(const std::string& name) const {
    fs::remove_all(root / name);
    if (fs::is_directory(outside / name))
      fs::create_directory_symlink(outside / name, root / name);
    else
      fs::create_symlink(outside / name, root / name);
  }
  // The root itself becomes a link to the outside folder.
  void linkRoot() const {
    fs::remove_all(root);
    fs::create_directory_symlink(outside, root);
  }
};

TEST(AtomicFileInside, ReadsAndWritesFollowNoLinkOutOfTheFolder) {
  struct Case {
    const char* name;
    std::function<void(const LinkedTrees&)> setup;
    std::string file;   // relative to the root
    bool folderLinked;  // the file's folder is reached through a link
  };
  const std::vector<Case> cases = {
      {"linked file", [](const LinkedTrees& t) { t.link("doc.json"); }, "doc.json", false},
      {"linked backup", [](const LinkedTrees& t) { t.link("doc.json.bak"); }, "doc.json.bak", false},
      {"file in a linked folder", [](const LinkedTrees& t) { t.link("sub"); }, "sub/blob.png", true},
      {"linked root", [](const LinkedTrees& t) { t.linkRoot(); }, "doc.json", true},
      {"linked root, nested file", [](const LinkedTrees& t) { t.linkRoot(); }, "sub/blob.png", true},
  };
  for (const Case& c : cases) {
    LinkedTrees trees;
    c.setup(trees);
    const fs::path file = trees.root / c.file;
    const auto before = testing::treeSnapshot(trees.outside);
    // Without confinement the link is followed as before; with it nothing is read.
    EXPECT_TRUE(readWholeFile(file).has_value()) << c.name;
    EXPECT_FALSE(readWholeFile(file, trees.root).has_value()) << c.name;
    EXPECT_FALSE(isOwnFile(trees.root, file)) << c.name;

    AtomicWriteOptions options;
    options.inside = trees.root;
    options.keepBackup = true;
    const Status written = writeFileAtomic(file, "written", options);
    EXPECT_FALSE(written.ok()) << c.name;
    EXPECT_EQ(makeOwnFolders(trees.root, file.parent_path() / "new").ok(), !c.folderLinked) << c.name;
    EXPECT_EQ(testing::treeSnapshot(trees.outside), before) << c.name;
    if (!c.folderLinked) {
      EXPECT_TRUE(tempFilesIn(file.parent_path()).empty()) << c.name;
    }
  }
}

TEST(AtomicFileInside, ConfinedBackupsAreRealCopiesAndMissingFoldersAreMade) {
  LinkedTrees trees;
  AtomicWriteOptions options;
  options.inside = trees.root;
  const fs::path doc = trees.root / "doc.json";
  ASSERT_TRUE(writeFileAtomic(doc, "{\"v\":2}", options).ok());
  EXPECT_EQ(fs::symlink_status(backupPathFor(doc)).type(), fs::file_type::regular);
  EXPECT_EQ(readFileBytes(backupPathFor(doc)), "{\"from\":\"root\"}");
  EXPECT_EQ(readWholeFile(doc, trees.root).value_or("none"), QByteArray("{\"v\":2}"));

  // A backup name taken by a link is replaced by a copy; the link's target stays as it was.
  trees.link("doc.json.bak");
  const auto before = testing::treeSnapshot(trees.outside);
  ASSERT_TRUE(writeFileAtomic(doc, "{\"v\":3}", options).ok());
  EXPECT_EQ(fs::symlink_status(backupPathFor(doc)).type(), fs::file_type::regular);
  EXPECT_EQ(readFileBytes(backupPathFor(doc)), "{\"v\":2}");
  EXPECT_EQ(testing::treeSnapshot(trees.outside), before);

  ASSERT_TRUE(makeOwnFolders(trees.root, trees.root / "history" / "blobs").ok());
  EXPECT_TRUE(isOwnFolder(trees.root, trees.root / "history" / "blobs"));
  EXPECT_TRUE(isOwnFolder(trees.root, trees.root));
  EXPECT_FALSE(isOwnFolder(trees.root, trees.outside));
  EXPECT_FALSE(isOwnFolder(trees.root, trees.root / ".." / "outside"));
  EXPECT_FALSE(makeOwnFolders(trees.root, trees.outside / "x").ok());
  const fs::path newRoot = trees.base / "new" / "root";
  ASSERT_TRUE(makeOwnFolders(newRoot, newRoot / "a").ok());  // a missing root is made too
  EXPECT_TRUE(isOwnFolder(newRoot, newRoot / "a"));
  EXPECT_FALSE(fs::exists(trees.outside / "x"));
}

#ifndef Q_OS_WIN
// Opening a pipe for reading waits for a writer, and a device may never end; a socket
// cannot be opened at all. None of them is a file a document or blob can be.
TEST(AtomicFileInside, OnlyRegularFilesAreOpened) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir / "socket").string();
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  fs::create_directory(dir / "folder");
  const std::vector<std::pair<fs::path, fs::path>> specials = {{dir / "pipe", dir.path()},
                                                               {dir / "socket", dir.path()},
                                                               {dir / "folder", dir.path()},
                                                               {"/dev/zero", "/dev"}};
  for (const auto& [file, inside] : specials) {
    EXPECT_FALSE(readWholeFile(file).has_value()) << file;
    EXPECT_FALSE(readWholeFile(file, inside).has_value()) << file;
    EXPECT_FALSE(readFileWithBackup(file).has_value()) << file;
  }
  AtomicWriteOptions options;
  options.inside = dir.path();
  EXPECT_FALSE(writeFileAtomic(dir / "pipe", "x", options).ok());
  EXPECT_EQ(fs::symlink_status(dir / "pipe").type(), fs::file_type::fifo);
  ::close(listening);
}
#endif

}  // namespace
}  // namespace orv
