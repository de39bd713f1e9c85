#include "orv_canvas_ui/src/widgets/segnala_risultato_ai.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

TEST(SegnalaRisultatoAi, TheDialogSendsOnlyWithAReasonAndReturnsTheTrimmedNote) {
  std::vector<std::optional<SegnalazioneAi>> closed;
  FinestraSegnala dialog([&](std::optional<SegnalazioneAi> r) { closed.push_back(std::move(r)); });
  auto* send = dialog.findChild<QPushButton*>(QStringLiteral("segnala_ai_invia"));
  ASSERT_TRUE(send);
  EXPECT_FALSE(send->isEnabled()) << "no reason yet";
  QStringList reasons;
  for (QRadioButton* r : dialog.findChildren<QRadioButton*>()) reasons << r->objectName();
  EXPECT_EQ(reasons,
            (QStringList{"segnala_ai_motivo_offensivo", "segnala_ai_motivo_sessuale",
                         "segnala_ai_motivo_violenza", "segnala_ai_motivo_odio", "segnala_ai_motivo_altro"}));
  dialog.findChild<QRadioButton*>(QStringLiteral("segnala_ai_motivo_odio"))->click();
  dialog.findChild<QRadioButton*>(QStringLiteral("segnala_ai_motivo_altro"))->click();
  EXPECT_TRUE(send->isEnabled()) << "and it stays so after another reason";
  auto* note = dialog.findChild<QPlainTextEdit*>(QStringLiteral("segnala_ai_nota"));
  note->setPlainText(QString(1200, QLatin1Char('x')));
  EXPECT_EQ(note->toPlainText().size(), FinestraSegnala::kNotaMassima);
  note->setPlainText(QStringLiteral("   "));
  send->click();
  dialog.findChild<QPushButton*>(QStringLiteral("segnala_ai_annulla"))->click();
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed[0], (SegnalazioneAi{QStringLiteral("altro"), QString()}));
  EXPECT_FALSE(closed[1]) << "cancel returns nothing";

  EXPECT_EQ(jobDelServer(QStringLiteral("job#3")), QStringLiteral("job"));
  EXPECT_EQ(jobDelServer(QStringLiteral("job-7")), QStringLiteral("job-7"));
  EXPECT_EQ(jobDelServer(QStringLiteral("a#b#c")), QStringLiteral("a"));
}

struct SegnalaFlow : ::testing::Test {
  ~SegnalaFlow() override {
    PortaAvvisi::nascondi();
    HttpSession::closeIdleConnections();
  }
  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}}};
  std::shared_ptr<testing::StandinDeviceApi> api = std::make_shared<testing::StandinDeviceApi>(backend);
};

TEST_F(SegnalaFlow, TheReportIsPostedAndOnlyAnOkOfTrueCountsAsSent) {
  EXPECT_TRUE(waitTask(inviaSegnalazioneAi(api, QStringLiteral("job-3"), QStringLiteral("violenza"),
                                           QStringLiteral("troppo sangue"), QStringLiteral("variante"))));
  const auto posted = backend.requestsTo("POST", "/canvas/v1/ai/segnalazioni");
  ASSERT_EQ(posted.size(), 1u);
  const Json body = Json::parse(posted[0].body);
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"job_id", "motivo", "nota", "tipo"}));
  EXPECT_EQ(body, Json::parse(
                      R"({"job_id":"job-3","motivo":"violenza","nota":"troppo sangue","tipo":"variante"})"));

  for (const char* reply : {R"({"ok":"true"})", R"({})", R"([true])"}) {
    backend.queueReply("POST", "/canvas/v1/ai/segnalazioni", standin::CannedReply{200, reply});
    EXPECT_FALSE(waitTask(inviaSegnalazioneAi(api, "j", "altro", "", "genera"))) << reply;
  }
  backend.queueReply("POST", "/canvas/v1/ai/segnalazioni", standin::CannedReply{500, R"({"error":"boom"})"});
  EXPECT_FALSE(waitTask(inviaSegnalazioneAi(api, "j", "altro", "", "genera"))) << "a failure is no exception";
}

TEST_F(SegnalaFlow, TheFlowShowsTheDialogSendsTheChoiceAndSaysSo) {
  PortaAvvisi notices;
  auto* screen = new QWidget;
  notices.setChild(screen);
  notices.resize(800, 600);
  notices.show();
  QCoro::Task<> flow = mostraSegnalaRisultatoAi(screen, api, jobDelServer(QStringLiteral("job-9#2")),
                                                QStringLiteral("stencil"));
  auto* dialog = notices.findChild<FinestraSegnala*>(QStringLiteral("segnala_ai"));
  ASSERT_TRUE(dialog);
  dialog->findChild<QRadioButton*>(QStringLiteral("segnala_ai_motivo_offensivo"))->click();
  dialog->findChild<QPushButton*>(QStringLiteral("segnala_ai_invia"))->click();
  ASSERT_TRUE(testing::waitUntil([&] { return !notices.testo().isEmpty(); }));
  EXPECT_EQ(notices.testo(), S::current()->t(QStringLiteral("design.segnala_ai_inviata")));
  EXPECT_FALSE(notices.errore());
  const auto posted = backend.requestsTo("POST", "/canvas/v1/ai/segnalazioni");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(Json::parse(posted[0].body)["job_id"], "job-9");
  EXPECT_EQ(Json::parse(posted[0].body)["tipo"], "stencil");
}

}  // namespace
}  // namespace orv::ui
