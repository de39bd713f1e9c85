#include "orv_impronta/src/chiave_impronta.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv::impronta {
namespace {

ChiaveImpronta record(QString keyId, qint64 usatoAt = 0) {
  return {keyId,
          QStringLiteral("c2VtZQ=="),
          QStringLiteral("a@b.it"),
          QStringLiteral("st-1"),
          QStringLiteral("Nero"),
          QStringLiteral("studio"),
          usatoAt};
}

TEST(ChiaveImprontaTest, StoredTextIsCompactWithKeysInOrder) {
  EXPECT_EQ(
      ChiaveImpronta::inTesto({record("k1", 5)}),
      QStringLiteral("{\"v\":2,\"account\":[{\"key_id\":\"k1\",\"seme\":\"c2VtZQ==\",\"email\":\"a@b.it\","
                     "\"studio_id\":\"st-1\",\"nome\":\"Nero\",\"tipo\":\"studio\",\"usato_at\":5}]}"));
  EXPECT_EQ(ChiaveImpronta::inTesto({}), QStringLiteral("{\"v\":2,\"account\":[]}"));
}

TEST(ChiaveImprontaTest, StoredTextRoundTripsInListOrder) {
  const std::vector<ChiaveImpronta> list{record("k2", 1), record("k1", 9)};
  EXPECT_EQ(ChiaveImpronta::daTesto(ChiaveImpronta::inTesto(list)), list);
}

TEST(ChiaveImprontaTest, ReadsEveryFormAndDropsWhatIsNotARecord) {
  const QString valid = QStringLiteral("{\"key_id\":\"k\",\"seme\":\"s\"}");
  const struct {
    std::optional<QString> text;
    std::size_t records;
  } cases[] = {
      {std::nullopt, 0},
      {QString(), 0},
      {QStringLiteral("not json"), 0},
      {QStringLiteral("{\"v\":2,\"account\":[]}"), 0},
      {QStringLiteral("[]"), 0},
      {valid, 1},
      {QStringLiteral("[") + valid + QStringLiteral(",") + valid + QStringLiteral("]"), 2},
      {QStringLiteral("{\"v\":2,\"account\":[") + valid +
           QStringLiteral(",{\"key_id\":\"k\"},{\"seme\":\"s\"},7]}"),
       1},
      {QStringLiteral("42"), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChiaveImpronta::daTesto(c.text).size(), c.records)
        << c.text.value_or(QStringLiteral("<none>")).toStdString();
  }
}

TEST(ChiaveImprontaTest, UseTimeIsReadThroughItsText) {
  const struct {
    const char* value;
    qint64 expected;
  } cases[] = {{"5", 5},       {"\"5\"", 5}, {"1.5", 0},
               {"\"abc\"", 0}, {"null", 0},  {"1734300000000", 1734300000000}};
  for (const auto& c : cases) {
    const Json value =
        *parseJson(std::string("{\"key_id\":\"k\",\"seme\":\"s\",\"usato_at\":") + c.value + "}");
    EXPECT_EQ(ChiaveImpronta::daMappa(value)->usatoAt, c.expected) << c.value;
  }
  EXPECT_EQ(ChiaveImpronta::daMappa(*parseJson(R"({"key_id":"k","seme":"s"})"))->usatoAt, 0);
}

TEST(ChiaveImprontaTest, MissingOrEmptyKindReadsAsStudio) {
  for (const char* text : {R"({"key_id":"k","seme":"s"})", R"({"key_id":"k","seme":"s","tipo":""})"}) {
    EXPECT_EQ(ChiaveImpronta::daMappa(*parseJson(text))->tipo, QStringLiteral("studio")) << text;
  }
  EXPECT_EQ(ChiaveImpronta::daMappa(*parseJson(R"({"key_id":"k","seme":"s","tipo":"scuola"})"))->tipo,
            QStringLiteral("scuola"));
}

TEST(ChiaveImprontaTest, SameAccountIgnoresLetterCase) {
  const ChiaveImpronta r = record("k");
  EXPECT_TRUE(r.stessoAccount(QStringLiteral("ST-1"), QStringLiteral("A@B.IT")));
  EXPECT_FALSE(r.stessoAccount(QStringLiteral("st-2"), QStringLiteral("a@b.it")));
  EXPECT_FALSE(r.stessoAccount(QStringLiteral("st-1"), QStringLiteral("x@b.it")));
}

TEST(ChiaveImprontaTest, SignedTextHasNoFinalLineFeed) {
  EXPECT_EQ(testoFirmato(QStringLiteral("k-1"), QStringLiteral("sfida")),
            QByteArray("orv-impronta/v1\nk-1\nsfida"));
}

}  // namespace
}  // namespace orv::impronta
