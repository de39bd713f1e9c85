#include "orv_canvas_ui/src/storage/cloud/drive_oauth.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>
#include <thread>

#include "orv_canvas_ui/src/storage/cloud/canvas_drive_authorizer.h"
#include "orv_canvas_ui/tests/storage/cloud/drive_test_support.h"
#include "platform/src/json/json.h"
#include "platform/src/secure_store.h"
#include "platform/src/url_launcher.h"
#include "platform/testing/wait_task.h"
#include "tools/drive_fake/fake_drive.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

TEST(DriveOAuthTest, TheAuthorisationAddressAsksForDriveFileAccessWithS256AndNoSecret) {
  DriveHosts hosts;
  hosts.autorizzazione = QStringLiteral("http://127.0.0.1:9");
  const DrivePkce pkce = DrivePkce::genera();
  const QUrl url =
      DriveOAuth::urlAutorizzazione(hosts, QStringLiteral("id.apps"), pkce.codiceSfida, QStringLiteral("st"));
  EXPECT_EQ(url.path(), "/o/oauth2/v2/auth");
  QStringList keys;
  for (const auto& [key, value] : QUrlQuery(url).queryItems()) keys << key;
  EXPECT_EQ(keys, (QStringList{"client_id", "response_type", "scope", "state", "code_challenge",
                               "code_challenge_method", "access_type", "prompt"}));
  const QUrlQuery query(url);
  EXPECT_TRUE(query.queryItemValue("scope", QUrl::FullyDecoded).endsWith("/auth/drive.file"));
  EXPECT_EQ(query.queryItemValue("code_challenge_method"), "S256");
  EXPECT_EQ(query.queryItemValue("access_type"), "offline");
  EXPECT_EQ(query.queryItemValue("prompt"), "consent");
  EXPECT_FALSE(url.toString().contains("secret"));
  EXPECT_FALSE(url.toString().contains("redirect_uri")) << "the host adds it";

  EXPECT_EQ(pkce.verificatore.size(), 43);
  EXPECT_EQ(pkce.codiceSfida.size(), 43);
  EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]{43}$").match(pkce.verificatore).hasMatch());
  const QByteArray digest =
      QCryptographicHash::hash(pkce.verificatore.toLatin1(), QCryptographicHash::Sha256);
  EXPECT_EQ(pkce.codiceSfida, QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding |
                                                                  QByteArray::OmitTrailingEquals)));
  EXPECT_NE(DrivePkce::genera().verificatore, pkce.verificatore);
  EXPECT_EQ(DriveOAuth::statoNuovo().size(), 43);

  CanvasOAuthRichiesta request;
  request.url = url;
  const QUrl withRedirect = request.urlCon(QStringLiteral("http://127.0.0.1:5555/"));
  EXPECT_EQ(QUrlQuery(withRedirect).queryItems().back().first, "redirect_uri");
  EXPECT_EQ(QUrlQuery(withRedirect).queryItemValue("redirect_uri", QUrl::FullyDecoded),
            "http://127.0.0.1:5555/");
  EXPECT_EQ(QUrlQuery(CanvasOAuthRichiesta{.url = withRedirect}.urlCon("http://127.0.0.1:6/"))
                .allQueryItemValues("redirect_uri")
                .size(),
            1);
  EXPECT_THROW(CanvasOAuthRichiesta{}.urlCon("x"), std::logic_error);
}

TEST(DriveOAuthTest, TheReturnIsReadFirstMatchWins) {
  const QString r = QStringLiteral("http://127.0.0.1:7/");
  struct Case {
    std::optional<QString> returned;
    QString redirect;
    QString state;
    std::optional<QString> code, error;
  };
  const std::vector<Case> cases = {
      {std::nullopt, r, "s", std::nullopt, "no_return"},
      {"http://127.0.0.1:8/?code=c&state=s", r, "s", std::nullopt, "redirect_mismatch"},
      {r + "?code=c&code=c&state=s", r, "s", std::nullopt, "parametri_doppi"},
      {r + "?code=c&state=s&state=s", r, "s", std::nullopt, "parametri_doppi"},
      {r + "?code=c&state=other", r, "s", std::nullopt, "state_mismatch"},
      {r + "?code=c", r, "s", std::nullopt, "state_mismatch"},
      {r + "?code=c&state=", r, "", std::nullopt, "state_mismatch"},
      {r + "?error=access_denied&state=s", r, "s", std::nullopt, "access_denied"},
      {r + "?state=s", r, "s", std::nullopt, "no_code"},
      {r + "?code=4%2Fabc&state=s", r, "s", "4/abc", std::nullopt},
      {"anything?code=c&state=s", "", "s", "c", std::nullopt},
  };
  for (const Case& c : cases) {
    const DriveRitorno got = DriveOAuth::leggiRitorno(c.returned, c.redirect, c.state);
    EXPECT_EQ(got.code, c.code) << c.returned.value_or("none").toStdString();
    EXPECT_EQ(got.error, c.error) << c.returned.value_or("none").toStdString();
    EXPECT_EQ(got.accettato(), c.code.has_value());
  }
}

TEST(DriveOAuthTest, ATokenReplyExpiresAsToldOrInAnHourAndIsRenewedTwoMinutesEarly) {
  const std::int64_t now = 1'000 * drivetest::kSecondo;
  struct Case {
    Json expiresIn;
    std::int64_t seconds;
  };
  for (const Case& c : std::vector<Case>{
           {"3599", 3599}, {3599, 3599}, {0, 3600}, {"abc", 3600}, {-5, 3600}, {nullptr, 3600}}) {
    Json reply = {{"access_token", "a"}};
    if (!c.expiresIn.is_null()) reply["expires_in"] = c.expiresIn;
    EXPECT_EQ(DriveToken::daJson(reply, now).scade, now + c.seconds * drivetest::kSecondo)
        << c.expiresIn.dump();
  }
  const DriveToken token =
      DriveToken::daJson({{"access_token", "a"}, {"refresh_token", ""}, {"expires_in", 3600}}, now);
  EXPECT_FALSE(token.rinnovo) << "an empty refresh token is none";
  EXPECT_TRUE(token.scadutoA(token.scade - 100 * drivetest::kSecondo));
  EXPECT_FALSE(token.scadutoA(token.scade - 130 * drivetest::kSecondo));
  EXPECT_FALSE(token.text().contains("a\""));
  EXPECT_TRUE(token.text().startsWith("DriveToken(scade: "));
  EXPECT_TRUE(DriveToken::daJson(Json::object(), now).accesso.isEmpty());
}

// A renewal that ends when the test says so.
struct Rinnovi {
  int calls = 0;
  std::shared_ptr<QPromise<std::optional<DriveToken>>> pending;
  std::int64_t now = 5'000 * drivetest::kSecondo;

  std::shared_ptr<DriveCredenziale> credenziale() {
    return std::make_shared<DriveCredenziale>(
        [this]() -> QCoro::Task<std::optional<DriveToken>> {
          ++calls;
          pending = std::make_shared<QPromise<std::optional<DriveToken>>>();
          pending->start();
          QFuture<std::optional<DriveToken>> done = pending->future();
          co_await done;
          co_return done.result();
        },
        [this] { return now; });
  }
  void finish(QString access) {
    pending->addResult(DriveToken{access, now + 3600 * drivetest::kSecondo, std::nullopt});
    pending->finish();
  }
};

TEST(DriveOAuthTest, CallersShareOneRenewalAndAResetDropsItsToken) {
  Rinnovi rinnovi;
  const std::shared_ptr<DriveCredenziale> cred = rinnovi.credenziale();
  QCoro::Task<std::optional<QString>> first = cred->tokenValido();
  QCoro::Task<std::optional<QString>> second = cred->tokenValido();
  EXPECT_EQ(rinnovi.calls, 1);
  rinnovi.finish("tok");
  EXPECT_EQ(waitTask(std::move(first)), std::optional<QString>("tok"));
  EXPECT_EQ(waitTask(std::move(second)), std::optional<QString>("tok"));
  EXPECT_EQ(waitTask(cred->tokenValido()), std::optional<QString>("tok"));
  EXPECT_EQ(rinnovi.calls, 1) << "a valid token is used as it is";

  rinnovi.now += 3500 * drivetest::kSecondo;  // within two minutes of the expiry
  QCoro::Task<std::optional<QString>> renewing = cred->tokenValido();
  EXPECT_EQ(rinnovi.calls, 2);
  cred->azzera();  // Drive switched off meanwhile
  rinnovi.finish("late");
  EXPECT_EQ(waitTask(std::move(renewing)), std::nullopt);
  EXPECT_FALSE(cred->token()) << "a renewal started before the reset installs nothing";
  EXPECT_FALSE(cred->installaSe(0, DriveToken{"x", rinnovi.now + 3600 * drivetest::kSecondo, std::nullopt}));
}

// The browser, as the fake plays it: it follows the address on a thread of its own, as a
// real browser runs beside the studio.
class BrowserFake {
 public:
  explicit BrowserFake(std::function<bool(const QUrl&)> open) {
    UrlLauncher::setOpenerForTest(std::move(open));
  }
  ~BrowserFake() {
    UrlLauncher::setOpenerForTest({});
    for (std::thread& t : threads) t.join();
  }
  std::vector<std::thread> threads;
};

class CanvasDriveAuthorizerTest : public ::testing::Test {
 protected:
  Json ask(CanvasOAuthRichiesta request) { return *waitTask(authorizer->gancio(request.toJson())); }
  CanvasOAuthRichiesta signIn() {
    CanvasOAuthRichiesta request;
    DriveHosts hosts;
    hosts.autorizzazione = QString::fromStdString(drive.baseUrl());
    request.url = DriveOAuth::urlAutorizzazione(hosts, "cid", DrivePkce::genera().codiceSfida, "the-state");
    return request;
  }

  drivefake::FakeDrive drive;
  std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
  std::shared_ptr<CanvasDriveAuthorizer> authorizer = std::make_shared<CanvasDriveAuthorizer>(store);
};

TEST_F(CanvasDriveAuthorizerTest, TheBrowserComesBackToTheLoopbackWhichAnswersDone) {
  QUrl opened;
  BrowserFake browser([&](const QUrl& url) {
    opened = url;
    const std::string page = url.toString(QUrl::FullyEncoded).toStdString();
    browser.threads.emplace_back([page] {
      // A stray request first: it is answered 404 and the wait goes on.
      const std::string loopback = QUrlQuery(QUrl(QString::fromStdString(page)))
                                       .queryItemValue("redirect_uri", QUrl::FullyDecoded)
                                       .toStdString();
      httplib::Client(loopback.substr(0, loopback.size() - 1)).Get("/favicon.ico");
      drivefake::apriComeBrowser(page);
    });
    return true;
  });
  const CanvasOAuthEsito esito = CanvasOAuthEsito::fromJson(ask(signIn()));
  ASSERT_FALSE(esito.errore) << esito.errore->toStdString();
  EXPECT_TRUE(QRegularExpression(R"(^http://127\.0\.0\.1:\d+/$)").match(esito.redirect).hasMatch())
      << esito.redirect.toStdString();
  EXPECT_EQ(QUrlQuery(opened).queryItemValue("redirect_uri", QUrl::FullyDecoded), esito.redirect);
  ASSERT_TRUE(esito.ritorno);
  const DriveRitorno ritorno = DriveOAuth::leggiRitorno(esito.ritorno, esito.redirect, "the-state");
  EXPECT_TRUE(ritorno.accettato()) << ritorno.error.value_or("").toStdString();
}

TEST_F(CanvasDriveAuthorizerTest, TheLoopbackPageSaysDoneInItalian) {
  std::string body;
  BrowserFake browser([&](const QUrl& url) {
    const QString redirect = QUrlQuery(url).queryItemValue("redirect_uri", QUrl::FullyDecoded);
    const std::string origin = redirect.chopped(1).toStdString();
    browser.threads.emplace_back([origin, &body] {
      const httplib::Result reply = httplib::Client(origin).Get("/?state=the-state&code=y");
      if (reply) body = reply->body;
    });
    return true;
  });
  const CanvasOAuthEsito esito = CanvasOAuthEsito::fromJson(ask(signIn()));
  for (std::thread& t : browser.threads) t.join();
  browser.threads.clear();
  EXPECT_FALSE(esito.errore);
  EXPECT_NE(body.find("<title>Velmora Design</title>"), std::string::npos);
  EXPECT_NE(body.find("lang=\"it\""), std::string::npos);
  EXPECT_NE(body.find("Fatto."), std::string::npos);
  EXPECT_NE(body.find("Puoi chiudere questa finestra e tornare a Velmora Design."), std::string::npos);
}

// Other local programs beside the browser: connections that never send anything (more of
// them than are served at once), and requests that look like the return but carry another
// state, none, or two. Each stray request gets an error page and the wait goes on.
TEST_F(CanvasDriveAuthorizerTest, StrayLocalRequestsAndIdleConnectionsNeitherEndNorBlockTheSignIn) {
  authorizer->setAttesaPerTest(std::chrono::seconds(20));
  std::vector<int> strays;
  BrowserFake browser([&](const QUrl& url) {
    const QUrl redirect(QUrlQuery(url).queryItemValue("redirect_uri", QUrl::FullyDecoded));
    const quint16 port = static_cast<quint16>(redirect.port());
    browser.threads.emplace_back([port, &strays] {
      std::vector<std::unique_ptr<QTcpSocket>> idle;
      for (int i = 0; i < 20; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, port);
        idle.back()->waitForConnected(2000);
      }
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(5, 0);
      for (const char* stray : {"/?state=wrong&code=evil", "/?code=evil", "/?error=access_denied",
                                "/?state=the-state&state=the-state&code=x"}) {
        const httplib::Result reply = client.Get(stray);
        strays.push_back(reply ? reply->status : -1);
      }
      client.Get("/?state=the-state&code=real");
    });
    return true;
  });
  const CanvasOAuthEsito esito = CanvasOAuthEsito::fromJson(ask(signIn()));
  for (std::thread& t : browser.threads) t.join();
  browser.threads.clear();
  ASSERT_FALSE(esito.errore) << esito.errore->toStdString();
  EXPECT_EQ(strays, (std::vector<int>{400, 400, 400, 400}));
  EXPECT_EQ(DriveOAuth::leggiRitorno(esito.ritorno, esito.redirect, "the-state").code,
            std::optional<QString>("real"));
}

TEST_F(CanvasDriveAuthorizerTest, AConnectionThatSendsNothingIsClosedAfterATimeOfItsOwn) {
  authorizer->setAttesaPerTest(std::chrono::seconds(20));
  authorizer->setAttesaConnessionePerTest(std::chrono::milliseconds(300));
  bool closedByTheLoopback = false;
  BrowserFake browser([&](const QUrl& url) {
    const QUrl redirect(QUrlQuery(url).queryItemValue("redirect_uri", QUrl::FullyDecoded));
    const quint16 port = static_cast<quint16>(redirect.port());
    browser.threads.emplace_back([port, &closedByTheLoopback] {
      QTcpSocket idle;
      idle.connectToHost(QHostAddress::LocalHost, port);
      if (idle.waitForConnected(2000)) closedByTheLoopback = idle.waitForDisconnected(5000);
      httplib::Client("127.0.0.1", port).Get("/?state=the-state&code=c");
    });
    return true;
  });
  const CanvasOAuthEsito esito = CanvasOAuthEsito::fromJson(ask(signIn()));
  for (std::thread& t : browser.threads) t.join();
  browser.threads.clear();
  EXPECT_TRUE(closedByTheLoopback);
  EXPECT_FALSE(esito.errore);
  EXPECT_EQ(CanvasDriveAuthorizer::attesaConnessione, std::chrono::seconds(10));
}

TEST_F(CanvasDriveAuthorizerTest, NoBrowserOrNoReturnAnswersItsCode) {
  {
    BrowserFake browser([](const QUrl&) { return false; });
    EXPECT_EQ(CanvasOAuthEsito::fromJson(ask(signIn())).errore,
              std::optional<QString>("browser_non_apribile"));
  }
  {
    BrowserFake browser([](const QUrl&) { return true; });
    authorizer->setAttesaPerTest(std::chrono::milliseconds(200));
    EXPECT_EQ(CanvasOAuthEsito::fromJson(ask(signIn())).errore, std::optional<QString>("timeout"));
  }
  EXPECT_EQ(CanvasDriveAuthorizer::attesaRitorno, std::chrono::seconds(120));
}

TEST_F(CanvasDriveAuthorizerTest, TheRefreshTokenLivesUnderItsKeyInTheSecureStore) {
  EXPECT_EQ(CanvasDriveAuthorizer::refreshKey(), "zr_cloud_refresh_drive");
  CanvasOAuthRichiesta write{.passo = CanvasOAuthPasso::conservazioneSegreto,
                             .segreto = QStringLiteral("1//r")};
  EXPECT_EQ(ask(write), CanvasOAuthEsito{}.toJson());
  EXPECT_EQ(store->values().value("zr_cloud_refresh_drive"), "1//r");
  EXPECT_EQ(CanvasOAuthEsito::fromJson(ask({.passo = CanvasOAuthPasso::letturaSegreto})).segreto,
            std::optional<QString>("1//r"));
  ask({.passo = CanvasOAuthPasso::conservazioneSegreto, .segreto = QString()});
  EXPECT_FALSE(store->values().contains("zr_cloud_refresh_drive")) << "an empty secret deletes";
  EXPECT_EQ(CanvasOAuthEsito::fromJson(ask({.passo = CanvasOAuthPasso::letturaSegreto})).segreto,
            std::nullopt);
  store->setFailure(QStringLiteral("locked"));
  EXPECT_EQ(CanvasOAuthEsito::fromJson(ask({.passo = CanvasOAuthPasso::letturaSegreto})).segreto,
            std::nullopt);
  EXPECT_EQ(CanvasOAuthEsito::fromJson(*waitTask(authorizer->gancio(Json{{"passo", "?"}}))).errore,
            std::optional<QString>("errore_host"));
}

}  // namespace
}  // namespace orv::ui
