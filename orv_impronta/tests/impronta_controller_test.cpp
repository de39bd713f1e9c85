#include "orv_impronta/src/impronta_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"

namespace orv::impronta {
namespace {

using orv::testing::waitTask;
constexpr std::int64_t kSecond = 1'000'000;

class ImprontaControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { clock.setNowMicros(1'000 * kSecond); }

  std::unique_ptr<ImprontaController> make(std::shared_ptr<AutenticazioneLocale> platform) {
    auto c =
        std::make_unique<ImprontaController>(std::make_unique<SbloccoDiSistema>(platform, timers), clock);
    c->addListener([this] { ++notifications; });
    return c;
  }
  // Loaded on the fake authenticator, switched on through one passed prompt.
  std::unique_ptr<ImprontaController> switchedOn() {
    auto c = make(fake);
    waitTask(c->carica(prefs));
    EXPECT_TRUE(waitTask(c->accendi(QStringLiteral("accendi"))));
    return c;
  }

  ManualTimerService timers;
  ManualClock clock;
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  std::shared_ptr<AutenticazioneDiProva> fake = std::make_shared<AutenticazioneDiProva>();
  int notifications = 0;
};

TEST(ServeConfermaTest, GraceOf120SecondsFromTheLastSuccess) {
  const std::int64_t t = 500 * kSecond;
  const struct {
    bool enabled;
    std::int64_t now;
    std::optional<std::int64_t> last;
    bool needed;
  } cases[] = {
      {false, t, std::nullopt, false},
      {true, t, std::nullopt, true},
      {true, t + 119 * kSecond, t, false},
      {true, t + 120 * kSecond, t, true},
      {true, t - 1, t, true},  // the clock went back
      {true, t, t, false},
  };
  for (const auto& c : cases) EXPECT_EQ(serveConferma(c.enabled, c.now, c.last), c.needed) << c.now - t;
}

TEST_F(ImprontaControllerTest, UnsupportedDeviceLetsEveryConfirmationPassAndCannotSwitchOn) {
  prefs->setBool(ImprontaController::kAttivo, true).ok();
  auto c = make(std::make_shared<AutenticazioneAssente>());
  waitTask(c->carica(prefs));
  EXPECT_TRUE(c->caricato());
  EXPECT_FALSE(c->supportato());
  EXPECT_TRUE(waitTask(c->conferma(QStringLiteral("x"))));
  EXPECT_FALSE(waitTask(c->accendi(QStringLiteral("x"))));
  EXPECT_EQ(prefs->getBool(ImprontaController::kPropostaFatta), std::nullopt);
}

TEST_F(ImprontaControllerTest, SwitchOffConfirmsWithoutPrompt) {
  auto c = make(fake);
  waitTask(c->carica(prefs));
  EXPECT_TRUE(c->supportato());
  EXPECT_TRUE(waitTask(c->conferma(QStringLiteral("x"))));
  EXPECT_TRUE(fake->motivi().isEmpty());
}

TEST_F(ImprontaControllerTest, SwitchingOnStoresBothFlagsAndStartsTheGrace) {
  auto c = switchedOn();
  EXPECT_TRUE(c->attivo());
  EXPECT_TRUE(c->propostaFatta());
  EXPECT_EQ(prefs->getBool(ImprontaController::kAttivo), true);
  EXPECT_EQ(prefs->getBool(ImprontaController::kPropostaFatta), true);
  EXPECT_EQ(fake->motivi(), QStringList{QStringLiteral("accendi")});

  clock.advance(119 * kSecond);
  EXPECT_TRUE(waitTask(c->conferma(QStringLiteral("azione"))));
  EXPECT_EQ(fake->motivi().size(), 1);
  clock.advance(1 * kSecond);
  EXPECT_TRUE(waitTask(c->conferma(QStringLiteral("azione"))));
  EXPECT_EQ(fake->motivi().size(), 2);
}

TEST_F(ImprontaControllerTest, ClockGoingBackPromptsAgain) {
  auto c = switchedOn();
  clock.advance(-5 * kSecond);
  waitTask(c->conferma(QStringLiteral("azione")));
  EXPECT_EQ(fake->motivi().size(), 2);
}

TEST_F(ImprontaControllerTest, RefusedPromptAnswersNoAndKeepsNoGrace) {
  auto c = switchedOn();
  clock.advance(200 * kSecond);
  fake->setRisposta(false);
  EXPECT_FALSE(waitTask(c->conferma(QStringLiteral("azione"))));
  EXPECT_FALSE(waitTask(c->spegniDopoConferma(QStringLiteral("spegni"))));
  EXPECT_TRUE(c->attivo());
  fake->setRisposta(true);
  EXPECT_TRUE(waitTask(c->spegniDopoConferma(QStringLiteral("spegni"))));
  EXPECT_FALSE(c->attivo());
  EXPECT_EQ(c->ultimaConferma(), std::nullopt);
  EXPECT_EQ(prefs->getBool(ImprontaController::kAttivo), false);
}

TEST_F(ImprontaControllerTest, BlankReasonPromptsWithTheProductName) {
  auto c = switchedOn();
  clock.advance(300 * kSecond);
  waitTask(c->conferma(QStringLiteral("   ")));
  EXPECT_EQ(fake->motivi().last(), QStringLiteral("Velmora"));
}

TEST_F(ImprontaControllerTest, OnlyOnePromptAtATime) {
  auto c = make(fake);
  waitTask(c->carica(prefs));
  fake->setTrattieni(true);
  QCoro::Task<bool> first = c->sblocca(QStringLiteral("uno"));
  ASSERT_TRUE(fake->promptAperto());
  EXPECT_TRUE(c->stato().verificaInCorso);
  EXPECT_FALSE(waitTask(c->sblocca(QStringLiteral("due"))));
  EXPECT_EQ(fake->motivi(), QStringList{QStringLiteral("uno")});
  fake->rispondi(true);
  EXPECT_TRUE(waitTask(std::move(first)));
  EXPECT_FALSE(c->stato().verificaInCorso);
}

TEST_F(ImprontaControllerTest, APromptAnsweredAfterTheControllerWentStoresNothing) {
  auto c = make(fake);
  waitTask(c->carica(prefs));
  fake->setTrattieni(true);
  QCoro::Task<bool> switching = c->accendi(QStringLiteral("accendi"));
  for (int i = 0; i < 100 && !fake->promptAperto(); ++i) QCoreApplication::processEvents();
  ASSERT_TRUE(fake->promptAperto());
  c.reset();
  fake->rispondi(true);
  EXPECT_FALSE(waitTask(std::move(switching)));
  EXPECT_EQ(prefs->getBool(ImprontaController::kAttivo), std::nullopt);
  EXPECT_EQ(prefs->getBool(ImprontaController::kPropostaFatta), std::nullopt);
}

TEST_F(ImprontaControllerTest, LeavingTheAppEndsTheGraceUnlessAPromptIsOpen) {
  auto c = switchedOn();
  fake->setTrattieni(true);
  QCoro::Task<bool> open = c->sblocca(QStringLiteral("aperto"));
  const std::optional<std::int64_t> before = c->ultimaConferma();
  c->ciclo(Qt::ApplicationHidden);
  c->ciclo(Qt::ApplicationSuspended);
  EXPECT_EQ(c->ultimaConferma(), before);
  fake->rispondi(true);
  waitTask(std::move(open));

  c->ciclo(Qt::ApplicationActive);
  c->ciclo(Qt::ApplicationInactive);
  EXPECT_EQ(c->ultimaConferma(), before);
  c->ciclo(Qt::ApplicationHidden);
  EXPECT_EQ(c->ultimaConferma(), std::nullopt);
}

TEST_F(ImprontaControllerTest, SessionReportsFollowTheSignInState) {
  auto c = make(fake);
  c->sessione(true, false);
  EXPECT_FALSE(c->stato().sessioneAperta) << "ignored before loading";
  waitTask(c->carica(prefs));
  c->sessione(true, false);
  EXPECT_TRUE(c->stato().sessioneAperta);
  c->sessione(false, true);
  EXPECT_TRUE(c->stato().sessioneAperta) << "a loading state keeps the last value";
  c->sessione(false, false);
  EXPECT_FALSE(c->stato().sessioneAperta);
}

TEST_F(ImprontaControllerTest, SigningOutEndsTheGrace) {
  auto c = switchedOn();
  c->sessione(true, false);
  c->sessione(false, true);
  EXPECT_NE(c->ultimaConferma(), std::nullopt);
  c->sessione(false, false);
  EXPECT_EQ(c->ultimaConferma(), std::nullopt);
}

TEST_F(ImprontaControllerTest, SupportProbeGivesUpAfterThreeSeconds) {
  orv::testing::LogCapture log;
  fake->setSondaBloccata(true);
  auto c = make(fake);
  QCoro::Task<> loading = c->carica(prefs);
  timers.advance(SbloccoDiSistema::kLimiteSondaMicros - 1);
  EXPECT_FALSE(c->caricato());
  timers.advance(1);
  waitTask(std::move(loading));
  EXPECT_TRUE(c->caricato());
  EXPECT_FALSE(c->supportato());
}

TEST_F(ImprontaControllerTest, PlatformErrorCountsAsRefusedAndIsLogged) {
  auto c = switchedOn();
  clock.advance(300 * kSecond);
  orv::testing::LogCapture log;
  fake->setErrore(QStringLiteral("hw"));
  EXPECT_FALSE(waitTask(c->conferma(QStringLiteral("azione"))));
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_TRUE(log.lines[0].contains(QStringLiteral("impronta: verifica non riuscita hw")));
}

TEST_F(ImprontaControllerTest, ProposalAnsweredOnceNotifies) {
  auto c = make(fake);
  waitTask(c->carica(prefs));
  const int before = notifications;
  c->segnaPropostaFatta();
  c->segnaPropostaFatta();
  EXPECT_EQ(notifications, before + 1);
  EXPECT_EQ(prefs->getBool(ImprontaController::kPropostaFatta), true);
}

}  // namespace
}  // namespace orv::impronta
