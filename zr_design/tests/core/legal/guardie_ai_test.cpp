#include "zr_design/src/core/legal/guardie_ai.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/src/asset_store.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/legal/guardia_fornitori_design.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;
using orv::testing::waitUntil;

// How one request through the client's session ended.
struct Outcome {
  bool done = false;
  bool cancelled = false;
  QString error;
};

QCoro::Task<> send(ApiClient& api, QString path, std::shared_ptr<Outcome> outcome) {
  try {
    auto posted = api.post(std::move(path), orv::Json::object());
    (void)co_await std::move(posted);
  } catch (const orv::HttpFailure& failure) {
    outcome->cancelled = failure.kind() == orv::HttpFailureKind::cancel;
    outcome->error = QString::fromUtf8(failure.what());
  } catch (const std::exception& error) {
    outcome->error = QString::fromUtf8(error.what());
  }
  outcome->done = true;
}

TEST(AvvisoFornitori, CoversThePostsOfTheAiToolsJobsAndMeshOperations) {
  struct Case {
    const char* method;
    const char* address;
    bool covered;
  };
  const Case cases[] = {
      {"POST", "https://api.example/canvas/v1/tools/x", true},
      {"post", "https://api.example/canvas/v1/jobs", true},
      {"POST", "https://api.example/canvas/v1/mesh/x?t=1", true},
      {"POST", "https://api.example/base/canvas/v1/tools/generate-lettering", true},
      {"GET", "https://api.example/canvas/v1/tools/x", false},
      {"POST", "https://api.example/canvas/v1/tools/a/b", false},
      {"POST", "https://api.example/canvas/v1/jobs/job-1", false},
      {"POST", "https://api.example/canvas/v1/me/eta", false},
      {"POST", "https://api.example/canvas/v1/tools/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(AvvisoFornitori::coperta(c.method, QString::fromLatin1(c.address)), c.covered) << c.method;
  }
}

TEST(EtaDichiarata, TheAgeRouteKeepsTheOriginAndThePathBeforeTheApi) {
  EXPECT_EQ(EtaDichiarata::indirizzo("https://h.example:8443/x/canvas/v1/tools/a?q=1"),
            QStringLiteral("https://h.example:8443/x/canvas/v1/me/eta"));
  EXPECT_EQ(EtaDichiarata::indirizzo("https://h.example/tools/a"),
            QStringLiteral("https://h.example/canvas/v1/me/eta"));
}

class GuardieAiTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override {
    orv::AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    waitTask(CanvasI18n::load(QStringLiteral("it")));
    EtaDichiarata::dimentica();
    AvvisoFornitori::inAttesa().setValue(nullptr);
    waitTask(api->ensureCanvasApiAuth());
    server.clearRequests();
  }
  void TearDown() override {
    EtaDichiarata::dimentica();
    AvvisoFornitori::rispondi(false);
    orv::AssetStore::instance().setRoot(previousAssets);
  }

  std::shared_ptr<Outcome> start(const char* path = "/tools/x") {
    auto outcome = std::make_shared<Outcome>();
    send(*api, QString::fromLatin1(path), outcome);
    return outcome;
  }
  void acceptNotice() { (void)prefs->setBool(AvvisoFornitori::kPreferenza, true); }
  void declareAge(bool atLeast14) {
    server.setReply(
        "GET", "/canvas/v1/me/eta",
        {200, atLeast14 ? R"({"ok": true, "almeno_14": true})" : R"({"ok": true, "almeno_14": false})"});
  }
  std::size_t sent(const char* path = "/canvas/v1/tools/x") const {
    return server.requestsTo("POST", path).size();
  }
  std::size_t ageReads() const { return server.requestsTo("GET", "/canvas/v1/me/eta").size(); }

  std::shared_ptr<ApiClient> api{makeClient()};
  const std::filesystem::path previousAssets = orv::AssetStore::instance().root();
};

TEST_F(GuardieAiTest, TwoRequestsShareOneNoticeAndContinuingLetsBothGoAndIsRemembered) {
  declareAge(true);
  const auto first = start();
  const auto second = start("/jobs");
  ASSERT_TRUE(waitUntil([&] { return AvvisoFornitori::inAttesa().value() != nullptr; }));
  const std::shared_ptr<DomandaInSospeso> question = AvvisoFornitori::inAttesa().value();
  QTest::qWait(50);
  EXPECT_EQ(AvvisoFornitori::inAttesa().value(), question) << "the second request asked again";
  EXPECT_EQ(sent() + sent("/canvas/v1/jobs"), 0u);
  AvvisoFornitori::rispondi(true);
  ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
  EXPECT_FALSE(first->cancelled);
  EXPECT_FALSE(second->cancelled);
  EXPECT_EQ(sent(), 1u);
  EXPECT_EQ(sent("/canvas/v1/jobs"), 1u);
  EXPECT_EQ(prefs->getBool(AvvisoFornitori::kPreferenza), true);
  const auto third = start();
  ASSERT_TRUE(waitUntil([&] { return third->done; }));
  EXPECT_EQ(AvvisoFornitori::inAttesa().value(), nullptr);
  EXPECT_EQ(sent(), 2u);
}

TEST_F(GuardieAiTest, CancellingRefusesEveryWaitingRequestAndTheNextAsksAgain) {
  const auto first = start();
  const auto second = start();
  ASSERT_TRUE(waitUntil([&] { return AvvisoFornitori::inAttesa().value() != nullptr; }));
  AvvisoFornitori::rispondi(false);
  ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
  for (const auto& outcome : {first, second}) {
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_TRUE(outcome->error.contains(QLatin1String("avviso_fornitori_rifiutato")))
        << outcome->error.toStdString();
  }
  EXPECT_EQ(sent(), 0u);
  EXPECT_FALSE(AvvisoFornitori::giaAccettato());
  // Requests the notice does not cover never wait.
  waitTask(api->get(QStringLiteral("/identity")));
  start();
  EXPECT_TRUE(waitUntil([&] { return AvvisoFornitori::inAttesa().value() != nullptr; }));
}

TEST_F(GuardieAiTest, AnAnswerNoRefusesTheRequestShowsTheUnder14NoticeAndIsNeverAskedAgain) {
  acceptNotice();
  const auto first = start();
  ASSERT_TRUE(waitUntil([&] { return EtaDichiarata::inAttesa().value() != nullptr; }));
  EtaDichiarata::rispondi(false);
  ASSERT_TRUE(waitUntil([&] { return first->done; }));
  EXPECT_TRUE(first->cancelled);
  EXPECT_TRUE(first->error.contains(QLatin1String("eta_minima_14"))) << first->error.toStdString();
  EXPECT_TRUE(EtaDichiarata::bloccato().value());
  ASSERT_EQ(server.requestsTo("POST", "/canvas/v1/me/eta").size(), 1u);
  EXPECT_EQ(server.requestsTo("POST", "/canvas/v1/me/eta")[0].body, R"({"almeno_14":false})");
  EtaDichiarata::bloccato().setValue(false);
  const auto second = start();
  ASSERT_TRUE(waitUntil([&] { return second->done; }));
  EXPECT_TRUE(second->cancelled);
  EXPECT_TRUE(EtaDichiarata::bloccato().value()) << "the notice comes back";
  EXPECT_EQ(ageReads(), 1u);
  EXPECT_EQ(sent(), 0u);
}

TEST_F(GuardieAiTest, AnAnswerYesIsSentKeptAndLetsTheRequestGo) {
  acceptNotice();
  const auto first = start();
  ASSERT_TRUE(waitUntil([&] { return EtaDichiarata::inAttesa().value() != nullptr; }));
  EtaDichiarata::rispondi(true);
  ASSERT_TRUE(waitUntil([&] { return first->done; }));
  EXPECT_FALSE(first->cancelled);
  EXPECT_EQ(sent(), 1u);
  EXPECT_EQ(EtaDichiarata::risposta(), true);
  // The back end keeps it: a new run asks it, not the user.
  EtaDichiarata::dimentica();
  const auto second = start();
  ASSERT_TRUE(waitUntil([&] { return second->done; }));
  EXPECT_EQ(EtaDichiarata::inAttesa().value(), nullptr);
  EXPECT_EQ(sent(), 2u);
}

TEST_F(GuardieAiTest, ASignOutDuringTheAgeQuestionRefusesTheWaitingRequestsAndKeepsNoAnswer) {
  acceptNotice();
  const auto first = start();
  const auto second = start();
  ASSERT_TRUE(waitUntil([&] { return EtaDichiarata::inAttesa().value() != nullptr && ageReads() == 2; }));
  // Both wait on the one question once their reads are back.
  QTest::qWait(100);
  EtaDichiarata::dimentica();
  ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
  EXPECT_TRUE(first->cancelled);
  EXPECT_TRUE(second->cancelled);
  EXPECT_EQ(server.requestsTo("POST", "/canvas/v1/me/eta").size(), 0u) << "an answer nobody gave was sent";
  EXPECT_EQ(EtaDichiarata::risposta(), std::nullopt);
  EXPECT_FALSE(EtaDichiarata::bloccato().value());
  // The next covered request asks the back end again.
  start();
  ASSERT_TRUE(waitUntil([&] { return ageReads() == 3; }));
}

TEST_F(GuardieAiTest, ABackEndThatCannotSayTheAgeNeverBlocksAndIsAskedAgain) {
  acceptNotice();
  for (const char* reply : {R"({"ok": false})", R"({"ok": true})"}) {
    SCOPED_TRACE(reply);
    server.setReply("GET", "/canvas/v1/me/eta", {200, reply});
    const auto outcome = start();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_FALSE(outcome->cancelled);
  }
  server.setReply("GET", "/canvas/v1/me/eta", {503, R"({"ok": false})"});
  const auto down = start();
  ASSERT_TRUE(waitUntil([&] { return down->done; }));
  EXPECT_FALSE(down->cancelled);
  EXPECT_EQ(ageReads(), 3u);
  EXPECT_EQ(sent(), 3u);
  EXPECT_EQ(EtaDichiarata::risposta(), std::nullopt);
}

TEST_F(GuardieAiTest, ARefusalForAgeOnAnyRequestBlocksTheAiRequests) {
  server.setReply("GET", "/canvas/v1/identity", {403, R"({"ok": false, "error": "eta_minima_14"})"});
  EXPECT_THROW(waitTask(api->get(QStringLiteral("/identity"))), std::exception);
  EXPECT_EQ(EtaDichiarata::risposta(), false);
  EXPECT_TRUE(EtaDichiarata::bloccato().value());
}

TEST_F(GuardieAiTest, TheOverlayShowsTheNoticeThenTheAgeQuestionThenTheUnder14Card) {
  GuardiaFornitoriDesign guard(new QLabel(QStringLiteral("studio")));
  guard.resize(800, 600);
  guard.show();
  EXPECT_EQ(guard.scheda(), nullptr);
  const auto outcome = start();
  ASSERT_TRUE(waitUntil([&] { return guard.scheda() != nullptr; }));
  EXPECT_EQ(guard.scheda()->objectName(), QStringLiteral("avviso_fornitori_ai"));
  EXPECT_EQ(guard.scheda()->geometry(), guard.rect());
  QTest::mouseClick(guard.scheda()->findChild<QPushButton*>(QStringLiteral("avviso_fornitori_continua")),
                    Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return guard.scheda() && guard.scheda()->objectName() == "domanda_eta_14"; }));
  QTest::mouseClick(guard.scheda()->findChild<QPushButton*>(QStringLiteral("domanda_eta_no")),
                    Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return guard.scheda() && guard.scheda()->objectName() == "avviso_sotto_14"; }));
  EXPECT_TRUE(outcome->cancelled || waitUntil([&] { return outcome->done && outcome->cancelled; }));
  QTest::mouseClick(guard.scheda()->findChild<QPushButton*>(QStringLiteral("avviso_sotto_14_ok")),
                    Qt::LeftButton);
  EXPECT_FALSE(EtaDichiarata::bloccato().value());
  EXPECT_TRUE(waitUntil([&] { return guard.scheda() == nullptr; }));
  EXPECT_TRUE(AvvisoFornitori::giaAccettato());
}

}  // namespace
}  // namespace zr
