#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

TEST(EsitoAnalisiForme, TheVerdictIsFalseWithAnyErrorAndOtherwiseTrueUnlessTheAnswerSaysExactlyFalse) {
  const struct {
    const char* answer;
    bool corretto;
    std::size_t errori;
  } cases[] = {
      {R"({"errori": [], "corretto": false})", false, 0},
      {R"({"errori": []})", true, 0},
      {R"({"corretto": "false"})", true, 0},
      {R"({})", true, 0},
      {R"({"errori": [{"problema": "x"}], "corretto": true})", false, 1},
      {R"({"errori": [1, "due", {"problema": "x"}, null]})", false, 1},
  };
  for (const auto& c : cases) {
    const EsitoAnalisiForme esito = EsitoAnalisiForme::fromJson(Json::parse(c.answer));
    EXPECT_EQ(esito.corretto, c.corretto) << c.answer;
    EXPECT_EQ(esito.errori.size(), c.errori) << c.answer;
  }
  EXPECT_THROW(EsitoAnalisiForme::fromJson(Json::parse(R"({"errori": {"zona": "mano"}})")),
               CanvasApiException);
}

TEST(ErroreForma, MissingOrUnusableValuesTakeTheirDefaults) {
  const ErroreForma missing = ErroreForma::fromJson(Json::parse(R"({"problema": 3})"));
  EXPECT_EQ(missing.punto, QPointF(0.5, 0.5));
  EXPECT_EQ(missing.gravita, QStringLiteral("media"));
  EXPECT_EQ(missing.problema, QStringLiteral("3"));
  EXPECT_EQ(missing.zona, QString());
  const ErroreForma text = ErroreForma::fromJson(Json::parse(R"({"x": "x", "y": 0.25, "gravita": "grave"})"));
  EXPECT_EQ(text.punto, QPointF(0.5, 0.25));
  EXPECT_EQ(text.gravita, QStringLiteral("grave"));
  EXPECT_EQ(ErroreForma::fromJson(text.toJson()), text);
}

TEST(EsitoAnalisiForme, TheDrawingPromptTakesSixErrorsWhileTheEditPromptTakesThemAll) {
  Json answer = Json::object();
  answer["errori"] = Json::array();
  for (int i = 1; i <= 8; ++i) {
    answer["errori"].push_back(Json{{"zona", " z" + std::to_string(i) + " "},
                                    {"problema", "p" + std::to_string(i)},
                                    {"correzione", i % 2 ? "c" + std::to_string(i) : ""}});
  }
  const EsitoAnalisiForme esito = EsitoAnalisiForme::fromJson(answer);
  const QString drawing = promptAnalisiDisegnata(esito);
  EXPECT_EQ(drawing.split(QStringLiteral("; ")).size(), 6);
  EXPECT_TRUE(drawing.startsWith(QStringLiteral("z1: p1 \u2192 c1; z2: p2; z3: p3 \u2192 c3")));
  const QString edit = esito.promptPerModifica();
  EXPECT_TRUE(
      edit.startsWith(QStringLiteral("Ridisegna la stessa immagine senza cambiare stile, posa e "
                                     "inquadratura, correggendo solo questo: ")));
  EXPECT_TRUE(edit.endsWith(QStringLiteral(" z8 : p8.")));
  EXPECT_EQ(edit.count(QStringLiteral("; ")), 7);
  EXPECT_EQ(promptAnalisiDisegnata(std::nullopt), QString());
  EXPECT_EQ(EsitoAnalisiForme{}.promptPerModifica(), QString());

  // Only a problem; a zone of spaces: left out of the drawing line, kept in the edit part.
  const EsitoAnalisiForme spare =
      EsitoAnalisiForme::fromJson(Json::parse(R"({"errori": [{"zona": "  ", "problema": " naso "}],
                                                  "prompt_correzione": "   "})"));
  EXPECT_EQ(promptAnalisiDisegnata(spare), QStringLiteral("naso"));
  EXPECT_TRUE(spare.promptPerModifica().endsWith(QStringLiteral("questo:   :  naso .")));
  const EsitoAnalisiForme ready = EsitoAnalisiForme::fromJson(
      Json::parse(R"({"errori": [], "prompt_correzione": "  Accorcia le dita  "})"));
  EXPECT_EQ(ready.promptPerModifica(), QStringLiteral("Accorcia le dita"));
}

TEST(AnalizzaFormeNotifier, OnlyAnOpenReadyPanelStartsAndAClosedOneDropsEveryAnswer) {
  AnalizzaFormeNotifier n;
  EXPECT_FALSE(n.avvia(FaseAnalizzaForme::analisi));
  n.apri(QStringLiteral("img"));
  ASSERT_TRUE(n.avvia(FaseAnalizzaForme::analisi));
  EXPECT_FALSE(n.avvia(FaseAnalizzaForme::analisi)) << "busy";
  EsitoAnalisiForme esito;
  esito.sintesi = QStringLiteral("ok");
  n.analisiFatta(esito);
  EXPECT_EQ(n.state().fase, FaseAnalizzaForme::pronta);
  ASSERT_TRUE(n.avvia(FaseAnalizzaForme::linee));
  n.fallita(QStringLiteral("job_failed"));
  EXPECT_EQ(n.state().errore, QStringLiteral("job_failed"));
  EXPECT_EQ(n.state().esito, esito) << "a failure keeps the result";
  ASSERT_TRUE(n.avvia(FaseAnalizzaForme::linee));
  EXPECT_FALSE(n.state().errore);
  n.disegnoPartito();
  EXPECT_TRUE(n.state().disegnoInviato);

  n.chiudi();
  for (const auto& late : std::vector<std::function<void()>>{
           [&] { n.analisiFatta(esito); }, [&] { n.fallita(QStringLiteral("x")); },
           [&] { n.disegnoPartito(); }, [&] { n.annullata(); }}) {
    late();
    EXPECT_EQ(n.state(), AnalizzaFormeState{});
  }
  n.apri(QStringLiteral("img"));
  EXPECT_FALSE(n.state().esito) << "a new opening starts without a result";
}

}  // namespace
}  // namespace orv::ui
