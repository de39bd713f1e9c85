#include "platform/src/string_table.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv {
namespace {

const Json kTable = Json::parse(R"({
  "design": {"clone_need_source": "Pick a source", "count": 3, "": {"x": "empty piece"}},
  "iscrizione": {"conferma_testo": "Code sent to {email}, {giorni} days left"},
  "flat": "Flat"
})");

TEST(StringTableTest, WalksDottedKeysToTextsOnly) {
  struct Case {
    const char* key;
    std::optional<QString> text;
  } const cases[] = {
      {"design.clone_need_source", QStringLiteral("Pick a source")},
      {"flat", QStringLiteral("Flat")},
      {"design", std::nullopt},        // an object
      {"design.count", std::nullopt},  // a number
      {"design.missing", std::nullopt},
      {"flat.deeper", std::nullopt},                 // a text on the way
      {"design..x", QStringLiteral("empty piece")},  // an empty piece stays a piece
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(walkDottedKey(kTable, QString::fromUtf8(c.key)), c.text) << c.key;
}

TEST(StringTableTest, TheFlatTableAnswersWhatTheWalkAnswers) {
  Json table = kTable;
  table["with.dot"] = "unreachable";
  table[""] = Json{{"y", "under an empty key"}};
  const QHash<QString, QString> flat = flattenStringTable(table);
  for (const char* key : {"design.clone_need_source", "flat", "design", "design.count", "design..x", "", ".y",
                          "with.dot", "iscrizione.conferma_testo", "flat.deeper"}) {
    const QString k = QString::fromUtf8(key);
    const std::optional<QString> walked = walkDottedKey(table, k);
    EXPECT_EQ(flat.contains(k), walked.has_value()) << key;
    if (walked) {
      EXPECT_EQ(flat.value(k), *walked) << key;
    }
  }
  EXPECT_EQ(flat.size(), 5);
}

TEST(StringTableTest, FillsPlaceholdersInOrderAndLeavesUnknownOnes) {
  const QString text = QStringLiteral("Code sent to {email}, {giorni} days left");
  EXPECT_EQ(fillPlaceholders(text, {{"email", "a@b.it"}, {"giorni", "3"}}),
            "Code sent to a@b.it, 3 days left");
  EXPECT_EQ(fillPlaceholders(text, {{"email", "a@b.it"}}), "Code sent to a@b.it, {giorni} days left");
  EXPECT_EQ(fillPlaceholders(QStringLiteral("No holes"), {{"email", "x"}}), "No holes");
  // A value holding a later entry's placeholder is filled by that entry; an earlier one is not.
  EXPECT_EQ(fillPlaceholders(QStringLiteral("{a}"), {{"a", "{b}"}, {"b", "B"}}), "B");
  EXPECT_EQ(fillPlaceholders(QStringLiteral("{b}"), {{"a", "A"}, {"b", "{a}"}}), "{a}");
}

TEST(StringTableTest, LookupAnswersTheKeyUnfilledWhenMissing) {
  EXPECT_EQ(lookupOrKey(kTable, QStringLiteral("nope.{email}"), {{"email", "x"}}), "nope.{email}");
  EXPECT_EQ(supportedLanguageOr(QStringLiteral("pt")), "pt");
  EXPECT_EQ(supportedLanguageOr(QStringLiteral("xx")), "it");
  EXPECT_EQ(supportedLanguageOr(QStringLiteral("EN")), "it");
}

}  // namespace
}  // namespace orv
