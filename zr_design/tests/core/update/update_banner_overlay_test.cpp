#include "zr_design/src/core/update/update_banner_overlay.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_until.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_release.h"
#include "tools/backend_standin/standin_ssl.h"
#include "zr_design/src/core/update/update_service.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitUntil;

AppUpdate release(std::int64_t build, QString date = {}) {
  AppUpdate update;
  update.version = QStringLiteral("2.6.0");
  update.buildNumber = build;
  update.releaseDate = std::move(date);
  return update;
}

TEST(UpdateBannerCard, ItsVersionLineAndPercentage) {
  EXPECT_EQ(_UpdateBannerCard::versionLine(release(0)), QStringLiteral("v2.6.0"));
  EXPECT_EQ(_UpdateBannerCard::versionLine(release(301, "2026-12-29")),
            QStringLiteral("v2.6.0+301 · 2026-12-29"));
  EXPECT_EQ(_UpdateBannerCard::percent(0.424), QStringLiteral("42%"));
  EXPECT_EQ(_UpdateBannerCard::percent(1), QStringLiteral("100%"));
  EXPECT_EQ(UpdateBannerOverlay::cardWidth(1000), 340);
  EXPECT_EQ(UpdateBannerOverlay::cardWidth(379), 355);
}

class UpdateBannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::fixedAppVersion();
    service.resetForTest();
    service.setTimers(&timers);
    service.setDownloadSite(QString::fromStdString(server.baseUrl()), standin::trusting(server));
    service.setPreferences(prefs);
    service.setTempFolder(QString::fromStdString(temp.path().string()));
    service.setRunning(UpdateService::Running{QStringLiteral("C:/ZR/zr_design.exe"), 7});
    service.setDetachedStart([this](const QString&, const QStringList&) { return ++starts > 0; });
    overlay = new UpdateBannerOverlay(new QLabel(QStringLiteral("studio")));
    overlay->resize(1000, 700);
    overlay->show();
  }
  void TearDown() override {
    delete overlay.data();
    service.setTimers(nullptr);
    service.resetForTest();
    orv::HttpSession::closeIdleConnections();
  }
  _UpdateBannerCard* card() const { return overlay->card(); }
  void click(const char* key) {
    QTest::mouseClick(card()->findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
  }
  AppUpdate downloadable(const std::string& archive) {
    server.setReply("GET", "/downloads/x.zip", {200, archive});
    AppUpdate update = release(301, "2026-12-29");
    update.downloadUrl = QString::fromStdString(server.baseUrl()) + "/downloads/x.zip";
    update.sha256 = QString::fromStdString(standin::sha256Hex(archive));
    return update;
  }

  standin::BackendStandin server;
  std::shared_ptr<orv::MemoryPreferences> prefs = std::make_shared<orv::MemoryPreferences>();
  orv::testing::TempDir temp;
  orv::ManualTimerService timers;
  UpdateService& service = UpdateService::instance();
  QPointer<UpdateBannerOverlay> overlay;
  int starts = 0;
};

TEST_F(UpdateBannerTest, APublishedReleaseShowsAtTheBottomRightAndGoesWhenNothingIsPublished) {
  EXPECT_EQ(card(), nullptr);
  service.published().setValue(release(301, "2026-12-29"));
  ASSERT_NE(card(), nullptr);
  EXPECT_TRUE(card()->isVisible());
  EXPECT_EQ(card()->width(), 340);
  EXPECT_EQ(card()->geometry().right() + 1, 1000 - 16);
  EXPECT_EQ(card()->geometry().bottom() + 1, 700 - 16);
  service.published().setValue(std::nullopt);
  EXPECT_EQ(card(), nullptr);
}

TEST_F(UpdateBannerTest, TheCloseButtonSetsTheReleaseAsideAndLaterDoesNot) {
  service.published().setValue(release(301));
  click("update_banner_later");
  EXPECT_EQ(service.published().value(), std::nullopt);
  EXPECT_EQ(prefs->getString(UpdateService::kSkippedKey), std::nullopt);
  service.published().setValue(release(301));
  click("update_banner_close");
  EXPECT_EQ(service.published().value(), std::nullopt);
  EXPECT_EQ(prefs->getString(UpdateService::kSkippedKey), QStringLiteral("2.6.0+301"));
}

TEST_F(UpdateBannerTest, AFailedInstallShowsTheServicesTextOrItsOwn) {
  AppUpdate unproven = downloadable(standin::zipOf({{"a.txt", "a"}}));
  unproven.sha256.reset();
  service.published().setValue(unproven);
  click("update_banner_install");
  ASSERT_TRUE(waitUntil([&] { return card()->error().has_value(); }));
  EXPECT_EQ(*card()->error(),
            QStringLiteral("Il manifest non ha l'impronta del file: aggiornamento non sicuro"));
  EXPECT_FALSE(card()->downloading());

  AppUpdate broken = downloadable("archive");
  server.setReply("GET", "/downloads/x.zip", {503, "{}"});
  service.published().setValue(broken);
  click("update_banner_install");
  EXPECT_TRUE(card()->downloading());
  EXPECT_FALSE(card()->findChild<QPushButton*>(QStringLiteral("update_banner_close"))->isEnabled());
  EXPECT_EQ(card()->findChild<QPushButton*>(QStringLiteral("update_banner_install"))->text(),
            QStringLiteral("Scaricando..."));
  ASSERT_TRUE(waitUntil([&] { return card()->error().has_value(); }));
  EXPECT_EQ(*card()->error(), QStringLiteral("Download fallito"));
  EXPECT_TRUE(card()->findChild<QPushButton*>(QStringLiteral("update_banner_install"))->isEnabled());
  EXPECT_EQ(starts, 0);
}

TEST_F(UpdateBannerTest, AStartedUpdateIsMarkedAppliedAndTheWindowClosesTwoSecondsLater) {
  service.published().setValue(downloadable(standin::zipOf({{"zr_design.exe", "new"}})));
  click("update_banner_install");
  ASSERT_TRUE(waitUntil([&] { return card()->done(); }));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(prefs->getString(UpdateService::kAppliedKey), QStringLiteral("2.6.0+301"));
  EXPECT_EQ(card()->findChild<QLabel*>(QStringLiteral("update_banner_percent"))->text(),
            QStringLiteral("Completato!"));
  timers.advance(1'900'000);
  EXPECT_TRUE(overlay->isVisible());
  timers.advance(100'000);
  EXPECT_FALSE(overlay->isVisible()) << "the window was not closed";
}

}  // namespace
}  // namespace zr
