#include "zr_design/src/features/impronta/blocco_impronta.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/testing/wait_task.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/features/settings/impronta_row.h"

namespace zr {
namespace {

using orv::impronta::AutenticazioneDiProva;
using orv::impronta::ImprontaController;
using orv::testing::waitTask;

class BloccoImprontaTest : public ::testing::Test {
 protected:
  void load(bool supported = true) {
    prompt->setSupportata(supported);
    waitTask(controller->carica(prefs));
  }
  // The lock around an empty page, signed in or not, after its first frame.
  BloccoImpronta* mount(bool signedIn, bool loading = false) {
    host.resize(900, 700);
    blocco = new BloccoImpronta(controller, testi, signedIn, loading, new QWidget);
    host.setChild(blocco);
    host.show();
    QTest::qWait(1);
    return blocco;
  }
  bool proposalShown() const { return blocco->findChild<PropostaImpronta*>() && blocco->proposta(); }
  void press(const char* key) {
    QTest::mouseClick(blocco->findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
    QTest::qWait(1);
  }

  std::shared_ptr<AutenticazioneDiProva> prompt = std::make_shared<AutenticazioneDiProva>();
  orv::ManualTimerService timers;
  std::shared_ptr<ImprontaController> controller = std::make_shared<ImprontaController>(
      std::make_unique<orv::impronta::SbloccoDiSistema>(prompt, timers), timers.clock());
  std::shared_ptr<orv::MemoryPreferences> prefs = std::make_shared<orv::MemoryPreferences>();
  TestiImpronta testi{"motivo", "titolo", "testo", "si", "no"};
  orv::ui::PortaAvvisi host;
  QPointer<BloccoImpronta> blocco;
};

TEST_F(BloccoImprontaTest, TheProposalIsDueOnlyWhenEveryConditionHolds) {
  const struct {
    bool loaded, supported, on, answered, signedIn;
    bool due;
  } cases[] = {
      {true, true, false, false, true, true},   {false, true, false, false, true, false},
      {true, false, false, false, true, false}, {true, true, true, false, true, false},
      {true, true, false, true, true, false},   {true, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    controller = std::make_shared<ImprontaController>(
        std::make_unique<orv::impronta::SbloccoDiSistema>(prompt, timers), timers.clock());
    prefs = std::make_shared<orv::MemoryPreferences>();
    (void)prefs->setBool(ImprontaController::kAttivo, c.on);
    (void)prefs->setBool(ImprontaController::kPropostaFatta, c.answered);
    if (c.loaded) load(c.supported);
    mount(c.signedIn);
    EXPECT_EQ(proposalShown(), c.due) << c.loaded << c.supported << c.on << c.answered << c.signedIn;
    delete blocco.data();
  }
}

TEST_F(BloccoImprontaTest, AnsweringNoHidesTheProposalForGood) {
  load();
  mount(true);
  ASSERT_TRUE(proposalShown());
  press("impronta.proposta_no");
  EXPECT_FALSE(proposalShown());
  EXPECT_EQ(prefs->getBool(ImprontaController::kPropostaFatta), true);
  EXPECT_FALSE(controller->attivo());
}

TEST_F(BloccoImprontaTest, YesWithARefusedPromptKeepsTheProposal) {
  load();
  mount(true);
  prompt->setRisposta(false);
  press("impronta.proposta_si");
  EXPECT_TRUE(proposalShown());
  prompt->setRisposta(true);
  press("impronta.proposta_si");
  EXPECT_FALSE(proposalShown());
  EXPECT_TRUE(controller->attivo());
  EXPECT_EQ(prompt->motivi(), QStringList({"motivo", "motivo"}));
}

TEST_F(BloccoImprontaTest, SignInChangesReachTheControllerAfterTheFrame) {
  load();
  mount(false);
  EXPECT_FALSE(proposalShown());
  blocco->aggiorna(true, false);
  EXPECT_FALSE(controller->stato().sessioneAperta) << "not before the frame";
  QTest::qWait(1);
  EXPECT_TRUE(controller->stato().sessioneAperta);
  EXPECT_TRUE(proposalShown());
  blocco->aggiorna(false, true);
  QTest::qWait(1);
  EXPECT_TRUE(proposalShown()) << "a loading state keeps the last sign-in";
}

TEST_F(BloccoImprontaTest, TheSettingsRowWithoutSupportIsDisabledWithAHint) {
  load(false);
  auto* row = new ImprontaRow(controller);
  host.setChild(row);
  host.show();
  QWidget* toggle = row->findChild<QWidget*>(QStringLiteral("interruttore_impronta"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isEnabled());
  EXPECT_NE(row->findChild<QLabel*>(QStringLiteral("impronta_non_supportato")), nullptr);
}

TEST_F(BloccoImprontaTest, TheSettingsRowSwitchesOnAndReportsAFailure) {
  load();
  auto* row = new ImprontaRow(controller);
  host.setChild(row);
  host.show();
  prompt->setRisposta(false);
  waitTask(row->_cambia(true));
  EXPECT_FALSE(controller->attivo());
  EXPECT_FALSE(host.testo().isEmpty()) << "the failure is shown";
  prompt->setRisposta(true);
  waitTask(row->_cambia(true));
  EXPECT_TRUE(controller->attivo());
  EXPECT_TRUE(controller->propostaFatta()) << "switching on answers the proposal too";
  EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("impronta_non_supportato")), nullptr);
}

TEST_F(BloccoImprontaTest, TheSensitiveActionAskPromptsOnlyWhenTheLockWantsIt) {
  load();
  EXPECT_TRUE(waitTask(chiediImprontaDesign(controller)));
  EXPECT_TRUE(prompt->motivi().isEmpty()) << "switched off: no prompt";
  ASSERT_TRUE(waitTask(controller->accendi(QStringLiteral("accendi"))));
  EXPECT_TRUE(waitTask(chiediImprontaDesign(controller)));
  EXPECT_EQ(prompt->motivi().size(), 1) << "within the grace";
  timers.advance(orv::impronta::kGraziaMicros);
  prompt->setRisposta(false);
  EXPECT_FALSE(waitTask(chiediImprontaDesign(controller)));
  EXPECT_EQ(prompt->motivi().last(), CanvasI18n::instance().t(QStringLiteral("impronta.motivo_azione")));
}

}  // namespace
}  // namespace zr
