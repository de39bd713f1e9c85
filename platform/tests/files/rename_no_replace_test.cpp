#include "platform/src/files/rename_no_replace.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace orv {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const char* text) {
  QFile out(QString::fromStdU16String(file.u16string()));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(text);
}

TEST(RenameNoReplaceTest, ATakenNameStaysWithWhatHoldsItAndAFreeOneTakesTheEntry) {
  QTemporaryDir dir;
  const fs::path root = dir.path().toStdU16String();
  write(root / "a", "a");
  write(root / "b", "b");
  fs::create_directories(root / "folder");
  EXPECT_EQ(renameNoReplace(root / "a", root / "b"), std::errc::file_exists);
  EXPECT_EQ(renameNoReplace(root / "folder", root / "b"), std::errc::file_exists);
  EXPECT_TRUE(fs::exists(root / "a"));
  EXPECT_EQ(fs::file_size(root / "b"), 1u);
  EXPECT_FALSE(renameNoReplace(root / "a", root / "c"));
  EXPECT_TRUE(fs::exists(root / "c"));
  EXPECT_FALSE(fs::exists(root / "a"));
  EXPECT_FALSE(renameNoReplace(root / "folder", root / "moved"));
  EXPECT_TRUE(fs::is_directory(root / "moved"));
  EXPECT_EQ(renameNoReplace(root / "gone", root / "d"), std::errc::no_such_file_or_directory);
  EXPECT_EQ(renameNoReplace(root / "c", root / "missing" / "c"), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace orv
