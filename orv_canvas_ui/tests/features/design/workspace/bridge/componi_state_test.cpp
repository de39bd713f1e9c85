#include "orv_canvas_ui/src/features/design/workspace/bridge/componi_state.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_componi_side_panel.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

const QByteArray kPng("\x89PNG....", 8);

TEST(ComponiNotifier, AFilledSlotTakesItsRoleFromTheOthersAndItsNameFromItsPosition) {
  ComponiNotifier n;
  n.riempiSlot(0, kPng);
  EXPECT_EQ(n.state().caselle[0]->role, AiComposeRole::soggetto);
  EXPECT_EQ(n.state().caselle[0]->name, "Ref 1");
  n.riempiSlot(2, kPng);
  n.riempiSlot(1, kPng);
  EXPECT_EQ(n.state().caselle[1]->role, AiComposeRole::stile) << "beside a subject";
  EXPECT_EQ(n.state().caselle[1]->name, "Ref 2");
  // Refilled: the slot keeps its role and name unless a name is given.
  n.impostaRuolo(1, AiComposeRole::geometria);
  n.riempiSlot(1, QByteArray("other"));
  EXPECT_EQ(n.state().caselle[1]->role, AiComposeRole::geometria);
  n.riempiSlot(1, kPng, QStringLiteral("Bar"));
  EXPECT_EQ(n.state().caselle[1]->name, "Bar");
  const ComponiState before = n.state();
  n.riempiSlot(4, kPng);
  n.riempiSlot(-1, kPng);
  n.riempiSlot(3, QByteArray());
  n.impostaNome(3, "x");
  EXPECT_EQ(n.state(), before) << "out of range, empty bytes, an empty position";
  EXPECT_EQ(n.state().slotPieni().size(), 3u);
}

TEST(ComponiNotifier, ANameIsTrimmedCutToSixtyAndNeverSplitsASurrogatePair) {
  ComponiNotifier n;
  n.riempiSlot(2, kPng);
  struct Case {
    QString typed, stored;
  };
  const QString sixty(60, QChar('a'));
  const QString pair = QString::fromUtf8("\xF0\x9F\x90\x89");  // one character, two code units
  for (const Case& c :
       {Case{"   ", "Ref 3"}, Case{"", "Ref 3"}, Case{"  Drago  ", "Drago"}, Case{sixty + "b", sixty},
        Case{QString(59, QChar('a')) + pair, QString(59, QChar('a'))},
        Case{QString(58, QChar('a')) + pair + "z", QString(58, QChar('a')) + pair}}) {
    n.impostaNome(2, c.typed);
    EXPECT_EQ(n.state().caselle[2]->name, c.stored) << c.typed.toStdString();
  }
}

TEST(ComponiNotifier, ATurnFailsKeepingEverythingAndSucceedsEmptyingTheSlotsOnly) {
  ComponiNotifier n;
  n.riempiSlot(0, kPng);
  n.impostaTier(ImageGenTier::finalDrawing);
  n.alternaRef("a");
  n.scegliArto("limb", 10, 30);
  ASSERT_TRUE(n.state().arto);
  EXPECT_EQ(n.state().arto->motivo.ripetizioni, 3);
  n.avviaTurno();
  EXPECT_TRUE(n.state().inCorso);
  n.turnoFallito(std::nullopt, QStringLiteral("input"));
  EXPECT_FALSE(n.state().inCorso);
  EXPECT_EQ(n.state().errore, "job_failed");
  EXPECT_EQ(n.state().erroreKind, "input");
  EXPECT_TRUE(n.state().caselle[0]);

  const std::vector<AiComposeRef> refs{{"r1", "subject", "Ref 1", {}}};
  n.avviaTurno();
  EXPECT_FALSE(n.state().errore) << "a new turn clears the error";
  n.turnoRiuscito(refs, QStringLiteral("s1"));
  EXPECT_FALSE(n.state().caselle[0]);
  EXPECT_EQ(n.state().sessionId, "s1");
  EXPECT_EQ(n.state().refs, refs);
  EXPECT_EQ(n.state().refsSpuntati, QStringList{"a"});
  EXPECT_EQ(n.state().tier, ImageGenTier::finalDrawing);
  EXPECT_TRUE(n.state().arto);
  n.turnoRiuscito({}, std::nullopt);
  EXPECT_EQ(n.state().refs, refs) << "an empty list keeps the old references";
  EXPECT_EQ(n.state().sessionId, "s1");
}

TEST(ComponiNotifier, TicksToggleAndTheLimbMotifStaysWithinItsBounds) {
  ComponiNotifier n;
  n.alternaRef("A");
  n.alternaRef("B");
  n.alternaRef("A");
  EXPECT_EQ(n.state().refsSpuntati, QStringList{"B"});
  n.impostaRipetizioni(5);
  EXPECT_FALSE(n.state().arto) << "no target: nothing";
  n.scegliArto("limb", 0, 30);
  EXPECT_FALSE(n.state().arto) << "no height: no target";
  n.scegliArto("limb", 10, 30);
  n.impostaRipetizioni(0);
  EXPECT_EQ(n.state().arto->motivo.ripetizioni, 1);
  n.impostaRipetizioni(401);
  EXPECT_EQ(n.state().arto->motivo.ripetizioni, 400);
  n.impostaSpecchiatura(true);
  EXPECT_TRUE(n.state().arto->motivo.specchiato);
  EXPECT_TRUE(n.state().motivoSulBraccio());
  n.togliArto();
  EXPECT_FALSE(n.state().arto);
}

TEST(TestoErroreCompose, NamesTheKindsItKnowsAndTheCodeOtherwise) {
  const auto t = [](const char* key, const StringParams& p = {}) { return S::current()->t(key, p); };
  struct Case {
    std::optional<QString> kind, errore;
    QString text;
  };
  for (const Case& c :
       {Case{"input", "x", t("design.componi_err_input")},
        Case{"provider", {}, t("design.componi_err_provider")},
        Case{"internal", {}, t("design.componi_err_internal")},
        Case{{}, "job_failed", t("design.componi_err_generic", {{"code", "job_failed"}})},
        Case{"Input", "job_failed", t("design.componi_err_generic", {{"code", "job_failed"}})},
        Case{{}, {}, t("design.componi_err_generic", {{"code", "—"}})}})
    EXPECT_EQ(testoErroreCompose(c.kind, c.errore), c.text) << c.kind.value_or("-").toStdString();
}

}  // namespace
}  // namespace orv::ui
