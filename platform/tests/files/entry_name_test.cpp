#include "platform/src/files/entry_name.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct NameCase {
  const char* name;
  bool plain;
};

TEST(EntryName, OnlyNamesThatStayInTheirFolderOnEveryTargetPass) {
  const NameCase cases[] = {
      {"d1", true},
      {"manifest.json", true},
      {"1767100000000000", true},
      {"caffè nero", true},
      {".refused-id", true},
      {"consolle", true},
      {"con-fiori", true},
      {"COM10", true},
      {"LPT", true},
      {"a..b", true},
      {"", false},
      {".", false},
      {"..", false},
      {" ..", false},
      {"../outside", false},
      {"a/b", false},
      {"a\\b", false},
      {"C:evil.dll", false},
      {"a:b", false},
      {"C:", false},
      {"nome.", false},
      {"nome ", false},
      {"con", false},
      {"CON", false},
      {"nul.txt", false},
      {"Aux.tar.gz", false},
      {"prn", false},
      {"com1", false},
      {"COM9.log", false},
      {"lpt1", false},
      {"LPT0", false},
      {"COM\xC2\xB9", false},
      {"conin$", false},
      {"CONOUT$.x", false},
      {"con .txt", false},
      {"a<b", false},
      {"a>b", false},
      {"a\"b", false},
      {"a|b", false},
      {"a?b", false},
      {"a*b", false},
      {"a\tb", false},
      {"a\x01"
       "b",
       false},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(isPlainEntryName(QString::fromUtf8(c.name)), c.plain) << '"' << c.name << '"';
  }
}

TEST(EntryName, NulAndBrokenUtf16AreRefused) {
  EXPECT_FALSE(isPlainEntryName(QString(QChar(0)) + QStringLiteral("x")));
  EXPECT_FALSE(isPlainEntryName(QStringLiteral("x") + QChar(0)));
  EXPECT_FALSE(isPlainEntryName(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")));
  EXPECT_TRUE(isPlainEntryName(QString::fromUtf8("peonia \xF0\x9F\x8C\xB8")));
}

TEST(EntryName, TheLengthIsCountedInUtf8Bytes) {
  EXPECT_TRUE(isPlainEntryName(QString(kEntryNameMaxBytes, QLatin1Char('a'))));
  EXPECT_FALSE(isPlainEntryName(QString(kEntryNameMaxBytes + 1, QLatin1Char('a'))));
  EXPECT_FALSE(isPlainEntryName(QString(300, QLatin1Char('a'))));
  EXPECT_FALSE(isPlainEntryName(QString(5000, QLatin1Char('a'))));
  // Two bytes each: half as many fit.
  EXPECT_TRUE(isPlainEntryName(QString(kEntryNameMaxBytes / 2, QChar(0x00E8))));
  EXPECT_FALSE(isPlainEntryName(QString(kEntryNameMaxBytes / 2 + 1, QChar(0x00E8))));
}

}  // namespace
}  // namespace orv
