#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

TEST(ListinoAi, PricesOfTheActionsFromTheAnswer) {
  const std::optional<ListinoAi> listino =
      ListinoAi::daRisposta(Json::parse(R"({"voci": {"immagine": 39.2}})"));
  ASSERT_TRUE(listino);
  EXPECT_EQ(listino->centesimi(VoceAi::reference), 40);
  EXPECT_EQ(listino->centesimi(VoceAi::genera), 160);
  EXPECT_EQ(listino->centesimi(VoceAi::scomponi), 120);
  for (const VoceAi none : {VoceAi::componi, VoceAi::modifica, VoceAi::analizzaForme, VoceAi::fontDaFoto})
    EXPECT_FALSE(listino->centesimi(none));
  for (const char* unusable : {R"({"voci": {"immagine": 0}})", R"({"voci": {"immagine": -3}})",
                               R"({"voci": {"immagine": null}})", R"({"prezzi": {}})"})
    EXPECT_FALSE(ListinoAi::daRisposta(Json::parse(unusable))) << unusable;
  EXPECT_THROW(ListinoAi::daRisposta(Json::parse(R"({"voci": {"immagine": "4"}})")), std::exception);
  ASSERT_TRUE(ListinoAi::daRisposta(Json::parse(R"({"voci": {}})")));
  EXPECT_FALSE(ListinoAi::daRisposta(Json::parse(R"({"voci": {}})"))->centesimi(VoceAi::genera));
}

TEST(ListinoAi, EuroTextAndPricedLabels) {
  struct Row {
    int cents;
    const char* text;
  };
  for (const Row row : {Row{5, "0,05 €"}, Row{7, "0,07 €"}, Row{150, "1,50 €"}, Row{1000, "10,00 €"},
                        Row{123456, "1234,56 €"}})
    EXPECT_EQ(euroDaCentesimi(row.cents), QString::fromUtf8(row.text)) << row.cents;
  EXPECT_EQ(conCosto(QStringLiteral("Genera"), std::nullopt, VoceAi::genera), QStringLiteral("Genera"));
  const ListinoAi listino{{{QStringLiteral("immagine"), 40}}};
  EXPECT_EQ(conCosto(QStringLiteral("Componi"), listino, VoceAi::componi), QStringLiteral("Componi"));
  EXPECT_EQ(
      conCosto(QStringLiteral("Genera"), listino, VoceAi::genera),
      QStringLiteral("Genera · ") + S::current()->t(QStringLiteral("porta_ai.fino_a"),
                                                    {{QStringLiteral("euro"), QStringLiteral("1,60 €")}}));
}

TEST(ListinoAi, ARefreshKeepsTheLastGoodListAndOverlappingOnesAreDropped) {
  std::vector<Json> answers{Json::parse(R"({"voci": {"immagine": 10}})"),
                            Json::parse(R"({"voci": {"immagine": 0}})")};
  int fetched = 0;
  bool fail = false;
  ListinoAiNotifier notifier([&]() -> QCoro::Task<Json> {
    const Json answer = answers.at(static_cast<std::size_t>(fetched++));
    if (fail) throw std::runtime_error("offline");
    co_return answer;
  });
  orv::testing::waitTask(notifier.aggiorna());
  ASSERT_TRUE(notifier.state().listino);
  EXPECT_EQ(notifier.state().listino->centesimi(VoceAi::varianti), 10);
  orv::testing::waitTask(notifier.aggiorna());
  EXPECT_EQ(notifier.state().listino->centesimi(VoceAi::varianti), 10) << "a price of 0 keeps the old list";
  EXPECT_FALSE(notifier.state().caricamento);
  fail = true;
  answers.push_back(Json::object());
  orv::testing::waitTask(notifier.aggiorna());
  EXPECT_TRUE(notifier.state().listino);
  EXPECT_FALSE(notifier.state().caricamento) << "after a failure too";
}

}  // namespace
}  // namespace orv::ui
