#include "orv_canvas_ui/src/features/portfolio/prepara/proposta.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

Json propostaJson(const char* text) {
  return *parseJson(text);
}

std::vector<std::string> chiaviDi(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(Proposta, TheEmptyProposalWritesOnlyItsBackground) {
  EXPECT_EQ(dumpJson(Proposta{}.toJson()), R"({"sfondo":"manichino"})");
  EXPECT_EQ(Proposta::fromJson(Proposta{}.toJson()), Proposta{});
  for (const char* notAnObject : {"null", "[]", "\"x\"", "3"}) {
    EXPECT_EQ(Proposta::fromJson(propostaJson(notAnObject)), Proposta{}) << notAnObject;
  }
}

TEST(Proposta, AFullProposalKeepsItsKeyOrderAndReadsBackEqual) {
  Proposta p;
  p.zona = QStringLiteral("avambraccio");
  p.larghezzaCm = 12.5;
  p.altezzaCm = 30;
  p.sedute = QStringLiteral("2");
  p.tempo = QStringLiteral("3 h");
  p.prezzo = QStringLiteral("350");
  p.acconto = QStringLiteral("50");
  p.versioni = {QStringLiteral("b"), QStringLiteral("c")};
  p.scelta = 1;
  p.posizioni[QStringLiteral("b")] = {0.25, 0.75, 1.5, -0.5};
  p.sfondo = SfondoPelle::foto;
  p.foto = QStringLiteral("/data/foto_1.jpg");
  p.esito = EsitoProposta{TipoEsito::cambi, QDateTime::fromMSecsSinceEpoch(1767225600123),
                          QStringLiteral(" più piccolo "), QStringLiteral("/data/firma_1.png")};
  const Json json = p.toJson();
  EXPECT_EQ(chiaviDi(json), (std::vector<std::string>{"zona", "larghezzaCm", "altezzaCm", "sedute", "tempo",
                                                      "prezzo", "acconto", "versioni", "scelta", "posizioni",
                                                      "sfondo", "foto", "esito"}));
  EXPECT_EQ(chiaviDi(json["posizioni"]["b"]), (std::vector<std::string>{"dx", "dy", "scala", "rotazione"}));
  EXPECT_EQ(chiaviDi(json["esito"]), (std::vector<std::string>{"tipo", "data", "nota", "firma"}));
  EXPECT_EQ(json["esito"]["data"], "2026-01-01T00:00:00.123Z");
  EXPECT_EQ(Proposta::fromJson(*parseJson(dumpJson(json))), p);
}

TEST(Proposta, ReadingClampsAndDropsWhatItCannotTake) {
  struct Case {
    const char* json;
    int scelta;
    std::optional<double> larghezza;
  };
  const Case cases[] = {
      {R"({"scelta":7,"larghezzaCm":0})", 2, std::nullopt},
      {R"({"scelta":-1,"larghezzaCm":-3})", 0, std::nullopt},
      {R"({"scelta":1.0,"larghezzaCm":"12"})", 0, std::nullopt},
      {R"({"scelta":18446744073709551615,"larghezzaCm":12})", 2, 12.0},
      {R"({"scelta":"1","larghezzaCm":0.5})", 0, 0.5},
  };
  for (const Case& c : cases) {
    const Proposta p = Proposta::fromJson(propostaJson(c.json));
    EXPECT_EQ(p.scelta, c.scelta) << c.json;
    EXPECT_EQ(p.larghezzaCm, c.larghezza) << c.json;
  }
  const Proposta texts = Proposta::fromJson(propostaJson(
      R"({"zona":"  polso ","sedute":2,"tempo":null,"versioni":["a",5],"sfondo":"FOTO","foto":7})"));
  EXPECT_EQ(texts.zona, "polso");
  EXPECT_EQ(texts.sedute, "2");
  EXPECT_EQ(texts.tempo, "");
  EXPECT_EQ(texts.versioni, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("5")}));
  EXPECT_EQ(texts.sfondo, SfondoPelle::manichino);
  EXPECT_EQ(texts.foto, std::nullopt);
}

TEST(Proposta, APlacementIsClampedAndAlwaysWrittenWhole) {
  const PosizionePelle read = PosizionePelle::fromJson(propostaJson(R"({"dx":3,"scala":0.01})"));
  EXPECT_EQ(read, (PosizionePelle{1, 0.45, 0.2, 0}));
  EXPECT_EQ(PosizionePelle::fromJson(propostaJson(R"({"dx":-1,"dy":"0.1","scala":9,"rotazione":12.5})")),
            (PosizionePelle{0, 0.45, 5, 12.5}));
  EXPECT_EQ(PosizionePelle::fromJson(propostaJson("[1]")), PosizionePelle{});
  EXPECT_EQ(dumpJson(PosizionePelle{}.toJson()), R"({"dx":0.5,"dy":0.45,"scala":1.0,"rotazione":0.0})");
}

TEST(Proposta, AnUnreadableAnswerIsDroppedAlone) {
  for (const char* esito : {R"({"tipo":"forse","data":"2026-03-03T10:00:00.000Z"})",
                            R"({"tipo":"cambi","data":"ieri"})", R"({"tipo":"cambi"})", R"("approvato")"}) {
    const std::string text = std::string(R"({"zona":"polso","esito":)") + esito + "}";
    const Proposta p = Proposta::fromJson(propostaJson(text.c_str()));
    EXPECT_EQ(p.esito, std::nullopt) << esito;
    EXPECT_EQ(p.zona, "polso") << esito;
  }
  const std::optional<EsitoProposta> ok = EsitoProposta::fromJson(
      propostaJson(R"({"tipo":"approvato","data":"2026-03-03T10:00:00.5+01:00","firma":3})"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->data.toMSecsSinceEpoch(),
            QDateTime(QDate(2026, 3, 3), QTime(9, 0, 0, 500), QTimeZone::utc()).toMSecsSinceEpoch());
  EXPECT_EQ(ok->data.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(ok->nota, "");
  EXPECT_EQ(ok->firma, std::nullopt);
}

TEST(Proposta, VersionsSizesAndCopies) {
  Proposta p;
  p.versioni = {QStringLiteral("own"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
  EXPECT_EQ(p.idVersioni(QStringLiteral("own")),
            (std::vector<QString>{QStringLiteral("own"), QStringLiteral("b"), QStringLiteral("c")}));

  p.larghezzaCm = 10;
  p.altezzaCm = 15;
  p.posizioni[QStringLiteral("b")] = PosizionePelle{}.copia({.scala = 1.25});
  EXPECT_EQ(p.misuraAdesso(QStringLiteral("b")), (MisuraCm{13, 19}));
  EXPECT_EQ(p.misuraAdesso(QStringLiteral("unplaced")), (MisuraCm{10, 15}));
  const Proposta widthOnly = p.copia({.togliMisura = true}).copia({.larghezzaCm = 10});
  EXPECT_EQ(widthOnly.misuraAdesso(QStringLiteral("b")), std::nullopt);
  EXPECT_EQ(valoreCampo(widthOnly, CampoProposta::misura, QStringLiteral("b")), "");

  // Clearing wins over the value given beside it; other fields cannot be cleared.
  const Proposta cleared = p.copia({.larghezzaCm = 3, .togliMisura = true});
  EXPECT_FALSE(cleared.larghezzaCm || cleared.altezzaCm);
  EXPECT_EQ(cleared.versioni, p.versioni);
  const Proposta answered = p.copia({.esito = EsitoProposta{}});
  EXPECT_TRUE(answered.esito);
  EXPECT_FALSE(answered.copia({.esito = EsitoProposta{}, .togliEsito = true}).esito);
}

class ProposalTexts : public ::testing::Test {
 protected:
  void use(const char* lang, Json table) {
    S::makeCurrent(std::make_shared<S>(QString::fromLatin1(lang), std::move(table), std::vector<Json>{}));
  }
  void TearDown() override { S::makeCurrent(before_); }

 private:
  std::shared_ptr<const S> before_ = S::current();
};

TEST_F(ProposalTexts, TheMonthIsLowerCasedOnlyWhereTheLanguageWritesItSo) {
  const QDateTime third(QDate(2026, 3, 3), QTime(12, 0));
  for (const char* lang : {"it", "es", "pt", "fr", "en", "de"}) {
    use(lang, propostaJson(R"({"portfolio":{"month_3":"Marzo"}})"));
    const bool lower = QStringList{"it", "es", "pt", "fr"}.contains(QString::fromLatin1(lang));
    EXPECT_EQ(dataProposta(third), lower ? "3 marzo" : "3 Marzo") << lang;
  }
  use("it", propostaJson(R"({"portfolio":{"prepara_misura_cm":"{l} x {a} cm","prepara_sedute":"Sedute"}})"));
  Proposta p;
  p.larghezzaCm = 12.4;
  p.altezzaCm = 30.5;
  EXPECT_EQ(valoreCampo(p, CampoProposta::misura, QStringLiteral("own")), "12 x 31 cm");
  EXPECT_EQ(etichettaCampo(CampoProposta::sedute), "Sedute");
}

class ProposalFiles : public ::testing::Test, public testing::EditorStores {};

TEST_F(ProposalFiles, TheProposalIsKeptInTheWorksRowAndItsFilesInItsFolder) {
  ASSERT_TRUE(
      prefs
          .setString(QStringLiteral("orv_canvas_portfolio_entries_v1::ns"),
                     QStringLiteral(R"([{"id":"w1","title":"Rose","updatedAt":"2020-01-01T00:00:00.000Z"}])"))
          .ok());
  EXPECT_EQ(Proposta::carica(portfolio, QStringLiteral("w1")), Proposta{});
  Proposta p;
  p.zona = QStringLiteral("polso");
  ASSERT_TRUE(p.salva(portfolio, QStringLiteral("w1")).ok());
  ASSERT_TRUE(p.salva(portfolio, QStringLiteral("missing")).ok());
  const std::vector<Json> rows = portfolio.loadEntries();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(dumpJson(rows[0]["proposta"]), R"({"zona":"polso","sfondo":"manichino"})");
  EXPECT_NE(rows[0]["updatedAt"], "2020-01-01T00:00:00.000Z");
  EXPECT_EQ(Proposta::carica(portfolio, QStringLiteral("w1")), p);

  const FileProposta file =
      Proposta::scriviFile(portfolio.place(), QStringLiteral("w1"), QStringLiteral("firma_12.png"), "png");
  ASSERT_TRUE(file.status.ok()) << file.status.error().toStdString();
  EXPECT_EQ(file.path, root / "orv_canvas_proposte" / "namespaces" / "ns" / "w1" / "firma_12.png");
  EXPECT_EQ(readWholeFile(file.path), QByteArray("png"));
  // An id from another device that would climb out of the folder stays inside it.
  const FileProposta outside =
      Proposta::scriviFile(portfolio.place(), QStringLiteral(".."), QStringLiteral("foto_1.jpg"), "jpg");
  ASSERT_TRUE(outside.status.ok());
  EXPECT_EQ(outside.path.parent_path().parent_path(), root / "orv_canvas_proposte" / "namespaces" / "ns");
}

}  // namespace
}  // namespace orv::ui
