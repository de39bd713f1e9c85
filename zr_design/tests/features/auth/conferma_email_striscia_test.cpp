#include "zr_design/src/features/auth/conferma_email_striscia.h"

#include <QLabel>

#include "zr_design/tests/features/auth/login_screen_fixture.h"

namespace zr {
namespace {

TEST(ConfermaEmailStrisciaText, TheDaysLeftChooseTheMessage) {
  const S& s = *S::current();
  const QDateTime now = QDateTime::currentDateTime();
  CanvasAuthState state;
  state.email = QStringLiteral("ada@inchiostro.it");
  const QString email = *state.email;
  struct Case {
    std::optional<QDateTime> deadline;
    QString expected;
  };
  const Case cases[] = {
      {now.addSecs(25 * 3600), s.t("iscrizione.conferma_testo", {{"email", email}, {"giorni", "2"}})},
      {now.addSecs(10 * 3600), s.t("iscrizione.conferma_testo_un_giorno", {{"email", email}})},
      {now.addSecs(-3600), s.t("iscrizione.conferma_testo_un_giorno", {{"email", email}})},
      {std::nullopt, s.t("iscrizione.conferma_testo_senza_giorni", {{"email", email}})},
  };
  for (const Case& c : cases) {
    state.verificaEntro = c.deadline;
    EXPECT_EQ(ConfermaEmailStriscia::messaggio(s, state, now), c.expected);
  }
}

class ConfermaEmailStrisciaTest : public testing::LoginScreenTest {};

TEST_F(ConfermaEmailStrisciaTest, ShownWhileTheConfirmationWaitsUntilClosedForThisRun) {
  delete screen.data();
  auto* child = new QLabel(QStringLiteral("app"));
  auto* strip = new ConfermaEmailStriscia(container, child);
  host.setChild(strip);
  EXPECT_FALSE(strip->stripShown());
  CanvasAuthState waiting = CanvasAuthState::signedOut();
  waiting.isLoggedIn = true;
  waiting.emailDaConfermare = true;
  container.notifier(canvasAuthProvider)->setState(waiting);
  EXPECT_TRUE(strip->stripShown());
  QTest::mouseClick(strip->findChild<QPushButton*>(QStringLiteral("conferma-email-chiudi")), Qt::LeftButton);
  EXPECT_FALSE(strip->stripShown());
  container.notifier(canvasAuthProvider)->setState(waiting);
  EXPECT_FALSE(strip->stripShown()) << "closed stays closed while the element lives";
  EXPECT_EQ(child->parentWidget(), strip) << "the screen under it is kept, not rebuilt";
  delete strip;
}

}  // namespace
}  // namespace zr
