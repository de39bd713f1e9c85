#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

const std::vector<AiComposeRef> kRefs{{"A", "subject", "Prima", {}}, {"B", "style", "Seconda", {}}};

TEST(ModificaNotifier, OpeningReadsTheSessionOnlyWhenItCanGoOn) {
  ModificaNotifier n;
  n.apri(std::nullopt, "img", "img", "", {}, std::nullopt, ImageGenTier::draft);
  EXPECT_TRUE(n.state().aperto);
  EXPECT_FALSE(n.state().caricamentoSessione);
  EXPECT_TRUE(n.state().sessioneScaduta);
  EXPECT_FALSE(n.state().puoContinuareLaSessione());

  n.apri(QStringLiteral("https://r/1.png"), "img", "job-1", "a rose", kRefs, QStringLiteral("s1"),
         ImageGenTier::finalDrawing);
  EXPECT_TRUE(n.state().caricamentoSessione);
  EXPECT_TRUE(n.state().puoContinuareLaSessione()) << "continuable while the read runs";
  n.sessioneLetta({});
  EXPECT_EQ(n.state().refs, kRefs) << "an empty read keeps the origin's references";
  EXPECT_FALSE(n.state().caricamentoSessione);
  n.sessionePersa();
  EXPECT_FALSE(n.state().puoContinuareLaSessione());
  n.chiudi();
  EXPECT_EQ(n.state(), ModificaState{});
}

TEST(ModificaNotifier, TheExtraSlotKeepsItsRoleAndNameAndTicksKeepTheirOrder) {
  ModificaNotifier n;
  n.riempiSlot(QByteArray());
  EXPECT_FALSE(n.state().slotNuovo);
  n.riempiSlot(QByteArray("one"));
  EXPECT_EQ(n.state().slotNuovo->role, AiComposeRole::dettaglio);
  EXPECT_EQ(n.state().slotNuovo->name, "Ref");
  n.riempiSlot(QByteArray("two"));
  EXPECT_EQ(n.state().slotNuovo->bytes, "two");
  EXPECT_EQ(n.state().slotNuovo->name, "Ref");
  n.svuotaSlot();
  EXPECT_FALSE(n.state().slotNuovo);

  n.alternaRef("A");
  n.alternaRef("B");
  EXPECT_EQ(n.alternaRef("A").refsSpuntati, QStringList{"B"});
  EXPECT_EQ(n.impostaEsito(EsitoModifica::accanto).esito, EsitoModifica::accanto);
  EXPECT_EQ(n.impostaTier(ImageGenTier::finalDrawing).tier, ImageGenTier::finalDrawing);
}

TEST(ModificaNotifier, AFailedTurnKeepsItsCodeAndKindAndASlotClearsThem) {
  ModificaNotifier n;
  n.avviaTurno();
  EXPECT_TRUE(n.state().inCorso);
  n.turnoFallito(std::nullopt);
  EXPECT_FALSE(n.state().inCorso);
  EXPECT_EQ(n.state().errore, "job_failed");
  EXPECT_FALSE(n.state().erroreKind);
  n.turnoFallito(QStringLiteral("quota"), QStringLiteral("provider"));
  EXPECT_EQ(n.state().erroreKind, "provider");
  n.riempiSlot(QByteArray("x"));
  EXPECT_FALSE(n.state().errore);
  EXPECT_FALSE(n.state().erroreKind);
  ModificaState copy = n.state().copyWith({.errore = "e", .pulisciErrore = true});
  EXPECT_FALSE(copy.errore) << "clearing wins over a value given with it";
}

}  // namespace
}  // namespace orv::ui
