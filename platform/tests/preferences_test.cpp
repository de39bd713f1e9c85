#include "platform/src/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/testing/test_support.h"

namespace orv {
namespace {

using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

// Every behaviour of the interface runs against both stores; "reopened" is the same
// store for memory and a fresh reader of the same file for the INI store, so a value
// that only lived in a cache would fail.
class PreferencesContract : public ::testing::TestWithParam<bool> {
 protected:
  bool onDisk() const { return GetParam(); }
  QString iniPath() const { return QString::fromStdString((dir_ / "prefs.ini").string()); }

  Preferences& prefs() {
    if (!prefs_) {
      prefs_ = onDisk() ? std::unique_ptr<Preferences>(new SettingsPreferences(iniPath()))
                        : std::unique_ptr<Preferences>(new MemoryPreferences());
    }
    return *prefs_;
  }
  Preferences& reopened() {
    if (!onDisk()) return prefs();
    reopened_ = std::make_unique<SettingsPreferences>(iniPath());
    return *reopened_;
  }

  TempDir dir_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<Preferences> reopened_;
};

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Ini" : "Memory"; });

TEST_P(PreferencesContract, StringsSurviveCharactersTheIniFormatTreatsSpecially) {
  const QStringList samples = {QString(),
                               QStringLiteral("a,b,c"),
                               QStringLiteral("semi;colon # hash"),
                               QStringLiteral("\"quoted\" and \\back\\slash"),
                               QStringLiteral("line1\nline2\r\ttab"),
                               QStringLiteral("  padded  "),
                               QStringLiteral("@Variant(junk)"),
                               QStringLiteral("key=value"),
                               QStringLiteral("[section]"),
                               QStringLiteral("Caffè ☕ 𝄞 ü")};
  for (int i = 0; i < samples.size(); ++i) {
    ASSERT_TRUE(prefs().setString(QStringLiteral("s%1").arg(i), samples[i]).ok());
  }
  Preferences& again = reopened();
  for (int i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(again.getString(QStringLiteral("s%1").arg(i)), samples[i]) << i;
  }
}

TEST_P(PreferencesContract, NumbersBoolsAndListsRoundTripExactly) {
  const std::vector<qint64> ints = {0, -1, std::numeric_limits<qint64>::max(),
                                    std::numeric_limits<qint64>::min()};
  const std::vector<double> doubles = {0.1,    1.0 / 3.0, -1e308,
                                       5e-324, 42.0,      std::numeric_limits<double>::infinity()};
  const std::vector<QStringList> lists = {{},
                                          {QString()},
                                          {QStringLiteral("a,b"), QString(), QStringLiteral("\"x\"")},
                                          {QStringLiteral("ünï"), QStringLiteral("[1]")}};
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_TRUE(prefs().setInt(QStringLiteral("i%1").arg(i), ints[i]).ok());
  for (size_t i = 0; i < doubles.size(); ++i)
    EXPECT_TRUE(prefs().setDouble(QStringLiteral("d%1").arg(i), doubles[i]).ok());
  for (size_t i = 0; i < lists.size(); ++i)
    EXPECT_TRUE(prefs().setStringList(QStringLiteral("l%1").arg(i), lists[i]).ok());
  EXPECT_TRUE(prefs().setBool(QStringLiteral("yes"), true).ok());
  EXPECT_TRUE(prefs().setBool(QStringLiteral("no"), false).ok());

  Preferences& again = reopened();
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(again.getInt(QStringLiteral("i%1").arg(i)), ints[i]);
  for (size_t i = 0; i < doubles.size(); ++i)
    EXPECT_EQ(again.getDouble(QStringLiteral("d%1").arg(i)), doubles[i]) << i;
  for (size_t i = 0; i < lists.size(); ++i)
    EXPECT_EQ(again.getStringList(QStringLiteral("l%1").arg(i)), lists[i]) << i;
  EXPECT_EQ(again.getBool(QStringLiteral("yes")), true);
  EXPECT_EQ(again.getBool(QStringLiteral("no")), false);
  EXPECT_EQ(again.getBool(QStringLiteral("absent")), std::nullopt);
}

TEST_P(PreferencesContract, AValueReadsOnlyAsTheTypeItWasStoredWith) {
  EXPECT_TRUE(prefs().setString(QStringLiteral("str_true"), QStringLiteral("true")).ok());
  EXPECT_TRUE(prefs().setString(QStringLiteral("str_one"), QStringLiteral("1")).ok());
  EXPECT_TRUE(prefs().setString(QStringLiteral("str_list"), QStringLiteral("a,b")).ok());
  EXPECT_TRUE(prefs().setInt(QStringLiteral("int_one"), 1).ok());
  EXPECT_TRUE(prefs().setDouble(QStringLiteral("double_two"), 2.0).ok());
  EXPECT_TRUE(prefs().setBool(QStringLiteral("bool_true"), true).ok());
  EXPECT_TRUE(prefs().setStringList(QStringLiteral("list_one"), {QStringLiteral("1")}).ok());
  Preferences& p = reopened();

  struct Case {
    const char* key;
    bool string, boolean, integer, real, list;
  };
  const Case cases[] = {
      {"str_true", true, false, false, false, false},   {"str_one", true, false, false, false, false},
      {"str_list", true, false, false, false, false},   {"int_one", false, false, true, false, false},
      {"double_two", false, false, false, true, false}, {"bool_true", false, true, false, false, false},
      {"list_one", false, false, false, false, true},
  };
  for (const Case& c : cases) {
    const QString key = QString::fromLatin1(c.key);
    EXPECT_EQ(p.getString(key).has_value(), c.string) << c.key;
    EXPECT_EQ(p.getBool(key).has_value(), c.boolean) << c.key;
    EXPECT_EQ(p.getInt(key).has_value(), c.integer) << c.key;
    EXPECT_EQ(p.getDouble(key).has_value(), c.real) << c.key;
    EXPECT_EQ(p.getStringList(key).has_value(), c.list) << c.key;
  }
}

TEST_P(PreferencesContract, TheLastSetWinsEvenAcrossTypes) {
  EXPECT_TRUE(prefs().setString(QStringLiteral("k"), QStringLiteral("first")).ok());
  EXPECT_TRUE(prefs().setString(QStringLiteral("k"), QStringLiteral("second")).ok());
  EXPECT_EQ(reopened().getString(QStringLiteral("k")), QStringLiteral("second"));

  EXPECT_TRUE(prefs().setInt(QStringLiteral("k"), 7).ok());
  Preferences& p = reopened();
  EXPECT_EQ(p.getInt(QStringLiteral("k")), 7);
  EXPECT_EQ(p.getString(QStringLiteral("k")), std::nullopt);
}

TEST_P(PreferencesContract, KeysAreExactTextWithoutCaseFoldingOrGroups) {
  const QStringList keys = {
      QStringLiteral("Key"),   QStringLiteral("key"),        QStringLiteral("KEY"),
      QStringLiteral("a/b"),   QStringLiteral("a\\b"),       QStringLiteral("zr_typed_history::ns-1"),
      QStringLiteral("%0041"), QStringLiteral("spaced key"), QStringLiteral("città")};
  for (int i = 0; i < keys.size(); ++i) EXPECT_TRUE(prefs().setInt(keys[i], i).ok());
  Preferences& p = reopened();
  for (int i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(p.getInt(keys[i]), i) << keys[i].toStdString();
    EXPECT_TRUE(p.containsKey(keys[i]));
  }
  QStringList sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(p.keys(), sorted);
  EXPECT_FALSE(p.containsKey(QStringLiteral("kEy")));
}

TEST_P(PreferencesContract, RemoveForgetsTheKeyAndToleratesAbsentKeys) {
  EXPECT_TRUE(prefs().setBool(QStringLiteral("gone"), true).ok());
  EXPECT_TRUE(prefs().setBool(QStringLiteral("kept"), true).ok());
  EXPECT_TRUE(prefs().remove(QStringLiteral("gone")).ok());
  EXPECT_TRUE(prefs().remove(QStringLiteral("never_there")).ok());
  Preferences& p = reopened();
  EXPECT_FALSE(p.containsKey(QStringLiteral("gone")));
  EXPECT_EQ(p.getBool(QStringLiteral("gone")), std::nullopt);
  EXPECT_EQ(p.keys(), QStringList{QStringLiteral("kept")});
}

TEST_P(PreferencesContract, HoldsMultiMegabyteValues) {
  // Index rows are kept as one JSON array per key, so values can be large.
  QString big;
  big.reserve(3 * 1024 * 1024);
  for (int i = 0; big.size() < 3 * 1024 * 1024; ++i) {
    big.append(QStringLiteral("{\"id\":%1,\"note\":\"è, ; = \\n\"},").arg(i));
  }
  ASSERT_TRUE(prefs().setString(QStringLiteral("index_rows"), big).ok());
  const std::optional<QString> back = reopened().getString(QStringLiteral("index_rows"));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->size(), big.size());
  EXPECT_TRUE(*back == big);
}

TEST(SettingsPreferences, IgnoresEntriesWrittenWithoutATypeTag) {
  TempDir dir;
  writeFileBytes(dir / "prefs.ini", "[General]\nflag=true\ncount=3\nname=plain\n");
  SettingsPreferences prefs(QString::fromStdString((dir / "prefs.ini").string()));
  EXPECT_EQ(prefs.getBool(QStringLiteral("flag")), std::nullopt);
  EXPECT_EQ(prefs.getInt(QStringLiteral("count")), std::nullopt);
  EXPECT_EQ(prefs.getString(QStringLiteral("name")), std::nullopt);
}

TEST(SettingsPreferences, WritesEverySetToTheFileBeforeReturning) {
  TempDir dir;
  SettingsPreferences prefs(QString::fromStdString((dir / "prefs.ini").string()));
  EXPECT_TRUE(prefs.setString(QStringLiteral("orv_canvas_lang"), QStringLiteral("it")).ok());
  // Read the file itself, not through any QSettings cache.
  EXPECT_NE(readFileBytes(dir / "prefs.ini").find("orv_canvas_lang=s:it"), std::string::npos);
}

TEST(SettingsPreferences, ReportsAFileThatCannotBeWritten) {
  TempDir dir;
  writeFileBytes(dir / "not_a_folder", "x");
  SettingsPreferences prefs(QString::fromStdString((dir / "not_a_folder" / "prefs.ini").string()));
  const Status status = prefs.setBool(QStringLiteral("k"), true);
  EXPECT_FALSE(status.ok());
  EXPECT_FALSE(status.error().isEmpty());
}

TEST(MemoryPreferences, AnInjectedWriteFailureChangesNothing) {
  MemoryPreferences prefs;
  EXPECT_TRUE(prefs.setInt(QStringLiteral("k"), 1).ok());
  prefs.setWriteFailure(QStringLiteral("disk full"));
  const Status status = prefs.setInt(QStringLiteral("k"), 2);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.error(), QStringLiteral("disk full"));
  EXPECT_FALSE(prefs.remove(QStringLiteral("k")).ok());
  EXPECT_EQ(prefs.getInt(QStringLiteral("k")), 1);
}

}  // namespace
}  // namespace orv
