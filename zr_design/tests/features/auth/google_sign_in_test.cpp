// The whole Google sign-in on the stand-in: the button, the browser (a fake launcher that
// follows the authorisation page's redirect), the link forwarded by a second start over the
// local socket, the exchange, the final step and the signed-in account.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "platform/src/deep_link_source.h"
#include "platform/src/json/json.h"
#include "platform/src/url_launcher.h"
#include "zr_design/src/core/auth/canvas_google_oauth_link_handler.h"
#include "zr_design/src/features/auth/ultimo_passo_dialog.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"

namespace zr {
namespace {

using testing::waitUntil;

class GoogleSignInTest : public testing::LoginScreenTest {
 protected:
  void SetUp() override {
    testing::LoginScreenTest::SetUp();
    ASSERT_TRUE(container.read(orv::deepLinkSourceProvider)->serve(kSocket));
    orv::UrlLauncher::setOpenerForTest([this](const QUrl& url) {
      opened << url;
      if (!browserWorks) return false;
      QTimer::singleShot(0, [this, url] { followInBrowser(url); });
      return true;
    });
    QTest::qWait(10);  // the screen starts listening after its first turn
  }
  void TearDown() override {
    orv::UrlLauncher::setOpenerForTest({});
    testing::LoginScreenTest::TearDown();
  }

  // The browser shows the account service's page, which sends it back to the studio.
  void followInBrowser(const QUrl& url) {
    QNetworkRequest request(url);
    request.setSslConfiguration(standin::trusting(server));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = browser.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
      reply->deleteLater();
      redirect = QUrl(QString::fromUtf8(reply->rawHeader("Location")));
      // The system starts the program again with the link; it hands it to this one.
      forwarded = orv::DeepLinkSource::forward(kSocket, redirect);
    });
  }
  void pressGoogle() {
    auto* button = screen->findChild<QWidget*>(QStringLiteral("google-sign-in-button"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  int exchanges() const { return int(server.requestsTo("POST", "/dash/auth/google/exchange").size()); }

  const QString kSocket =
      QStringLiteral("zr_design-test-links-") + QString::number(QCoreApplication::applicationPid());
  QNetworkAccessManager browser;
  QList<QUrl> opened;
  bool browserWorks = true;
  QUrl redirect;
  bool forwarded = false;
};

TEST_F(GoogleSignInTest, AKnownIdentitySignsInThroughTheBrowserAndTheForwardedLink) {
  server.setGoogleIdentity("ada@inchiostro.it", "studio-ada", "dash-ada");
  pressGoogle();
  ASSERT_TRUE(waitUntil([&] { return container.read(canvasAuthProvider).isLoggedIn; }));
  EXPECT_TRUE(forwarded);
  EXPECT_EQ(redirect.scheme(), "zrdesign");
  EXPECT_EQ(container.read(canvasAuthProvider).studioId, QStringLiteral("studio-ada"));
  EXPECT_EQ(done, 1);
  // The same link again (a replay) reaches no exchange.
  ASSERT_TRUE(orv::DeepLinkSource::forward(kSocket, redirect));
  QTest::qWait(100);
  EXPECT_EQ(exchanges(), 1);
}

TEST_F(GoogleSignInTest, ANewIdentityGetsItsAccountAfterTheFinalStep) {
  pressGoogle();
  ASSERT_TRUE(waitUntil([&] { return screen->findChild<UltimoPassoDialog*>() != nullptr; }));
  auto* dialog = screen->findChild<UltimoPassoDialog*>();
  QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("legal-consent-checkbox")), Qt::LeftButton);
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ultimo-passo-conferma")), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return container.read(canvasAuthProvider).isLoggedIn; }));
  const auto create = server.requestsTo("POST", "/dash/auth/google/create");
  ASSERT_EQ(create.size(), 1u);
  const auto body = orv::Json::parse(create[0].body);
  EXPECT_EQ(body["privacy_accepted"], true);
  EXPECT_EQ(body["terms_accepted"], true);
}

TEST_F(GoogleSignInTest, ABrowserThatCannotOpenCancelsTheAttempt) {
  browserWorks = false;
  pressGoogle();
  ASSERT_TRUE(waitUntil([&] { return host.pill() != nullptr; }));
  EXPECT_EQ(host.testo(), S::current()->auth(QStringLiteral("google_sign_in_error")));
  // A link of that attempt arriving anyway is refused as unsolicited.
  ASSERT_EQ(opened.size(), 1);
  CanvasGoogleOAuthLinkHandler::instance().handleUri(QUrl("zrdesign://oauth-callback?code=c&state=st-1"));
  EXPECT_EQ(CanvasGoogleOAuthLinkHandler::instance().pending.ultimoScarto, "oauth_callback_unsolicited");
  EXPECT_EQ(exchanges(), 0);
}

}  // namespace
}  // namespace zr
