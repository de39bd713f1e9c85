#include "platform/src/files/path_text.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/testing/test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Names outside every single-byte code page: a path must keep them whole both ways.
const char* const kNames[] = {"caffè", "Città del tatuaggio", "龍と桜", "peonia 🌸", "plain"};

TEST(PathText, NamesOutsideAsciiCrossBetweenQtAndTheFileSystemWhole) {
  for (const char* name : kNames) {
    const QString text = QString::fromUtf8(name);
    const fs::path path = fsPath(text);
    EXPECT_EQ(path, fs::path(std::u8string(reinterpret_cast<const char8_t*>(name)))) << name;
    EXPECT_EQ(qPath(path), text) << name;
    EXPECT_EQ(utf8Path(path), std::string(name)) << name;
  }
}

TEST(PathText, AFileInAFolderNamedOutsideAsciiIsWrittenAndReadOnBothSides) {
  testing::TempDir dir;
  for (const char* name : kNames) {
    const fs::path folder = dir.path() / fsPath(QString::fromUtf8(name));
    fs::create_directories(folder);
    const fs::path file = folder / fsPath(QString::fromUtf8(name) + QStringLiteral(".png"));
    QFile out(qPath(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << name;
    out.write(name);
    out.close();
    EXPECT_EQ(testing::readFileBytes(file), std::string(name)) << name;
  }
}

}  // namespace
}  // namespace orv
