#include "zr_design/src/features/settings/canvas_settings_popup_nav.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_shell.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/asset_store.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_release.h"
#include "tools/backend_standin/standin_ssl.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/update/update_service.h"
#include "zr_design/src/features/settings/canvas_settings_popup_scope.h"
#include "zr_design/src/features/settings/version_update_settings_card.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitUntil;

void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

class SettingsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orv::AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    orv::testing::waitTask(CanvasI18n::load(QStringLiteral("it")));
    window.resize(1200, 800);
    window.show();
  }
  void TearDown() override {
    CanvasSettingsPopupNav::close();
    settle();
    orv::AssetStore::instance().setRoot(previousAssets);
  }
  QPointer<QLabel> open(const char* text, const QWidget* from = nullptr) {
    auto* content = new QLabel(QString::fromLatin1(text));
    CanvasSettingsPopupNav::show(from ? from : &window, content, QIcon(), QString::fromLatin1(text));
    return content;
  }

  QWidget window;
  const std::filesystem::path previousAssets = orv::AssetStore::instance().root();
};

TEST_F(SettingsPanelTest, OnePanelAtATimeAndAPressOutsideLeavesItOpen) {
  CanvasSettingsPopupNav::close();  // nothing open: nothing happens
  const QPointer<QLabel> first = open("primo");
  ASSERT_NE(CanvasSettingsPopupNav::shell(), nullptr);
  EXPECT_EQ(CanvasSettingsPopupNav::content(), first.data());
  const QPointer<QLabel> second = open("secondo");
  settle();
  EXPECT_EQ(first, nullptr) << "the first panel's content was not disposed";
  EXPECT_EQ(CanvasSettingsPopupNav::content(), second.data());
  EXPECT_EQ(
      window.findChildren<QWidget*>(QStringLiteral("SettingsPopupShell"), Qt::FindDirectChildrenOnly).size(),
      1);
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 795));
  settle();
  EXPECT_EQ(CanvasSettingsPopupNav::content(), second.data());
  CanvasSettingsPopupNav::close();
  settle();
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(CanvasSettingsPopupNav::shell(), nullptr);
}

TEST_F(SettingsPanelTest, TheScopeOpensPanelsAndClosesTheOpenOneWhenItGoes) {
  auto* scope = new CanvasSettingsPopupScope(new QLabel(QStringLiteral("sezione")), &window);
  auto* content = new QLabel(QStringLiteral("pannello"));
  scope->open(QStringLiteral("Server"), QIcon(), content);
  EXPECT_EQ(scope->panelContent(), content);
  // A panel opened by another section closes with the popup too.
  const QPointer<QLabel> other = open("versione");
  delete scope;
  settle();
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(CanvasSettingsPopupNav::shell(), nullptr);
  auto* outside = new QLabel(&window);
  EXPECT_EQ(CanvasSettingsPopupScope::of(outside), nullptr);
}

class VersionCardTest : public SettingsPanelTest {
 protected:
  void SetUp() override {
    SettingsPanelTest::SetUp();
    testing::fixedAppVersion();
    service.resetForTest();
    service.setDownloadSite(QString::fromStdString(server.baseUrl()), standin::trusting(server));
    service.setPreferences(prefs);
    host.resize(900, 700);
    card = new VersionUpdateSettingsCard;
    host.setChild(card);
    host.show();
  }
  void TearDown() override {
    delete card.data();
    service.resetForTest();
    orv::HttpSession::closeIdleConnections();
    SettingsPanelTest::TearDown();
  }

  standin::BackendStandin server;
  std::shared_ptr<orv::MemoryPreferences> prefs = std::make_shared<orv::MemoryPreferences>();
  UpdateService& service = UpdateService::instance();
  orv::ui::PortaAvvisi host;
  QPointer<VersionUpdateSettingsCard> card;
};

TEST_F(VersionCardTest, ACheckFindingNothingSaysSoAndHidesTheBanner) {
  AppUpdate shown;
  shown.version = QStringLiteral("9.0.0");
  service.published().setValue(shown);
  QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("version_update_check")), Qt::LeftButton);
  EXPECT_TRUE(card->checking());
  ASSERT_TRUE(waitUntil([&] { return !card->checking(); }));
  EXPECT_EQ(host.testo(), CanvasI18n::instance().t(QStringLiteral("settings.version_up_to_date")));
  EXPECT_EQ(service.published().value(), std::nullopt);
}

TEST_F(VersionCardTest, AReleaseFoundOpensTheDialogWithItsFirstFiveNotes) {
  orv::Json manifest = standin::releaseManifest("9.0.0", 9000, "/downloads/x.zip", "x");
  manifest["changelog"] = {"1", "2", "3", "4", "5", "6", "7"};
  server.setReply("GET", "/downloads/manifest-canvas.json", {200, manifest.dump()});
  QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("version_update_check")), Qt::LeftButton);
  QLabel* text = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    return (text = host.findChild<QLabel*>(QStringLiteral("version_update_dialog_text"))) != nullptr;
  }));
  EXPECT_EQ(text->text(), QStringLiteral("v9.0.0+9000\n1 MB\n1\n• 2\n• 3\n• 4\n• 5"));
  EXPECT_TRUE(card->found());
  EXPECT_TRUE(
      card->findChild<QLabel*>(QStringLiteral("version_update_latest"))->text().endsWith("v9.0.0+9000"));
  QTest::mouseClick(host.findChild<QPushButton*>(QStringLiteral("version_update_later")), Qt::LeftButton);
  settle();
  EXPECT_EQ(host.findChild<QLabel*>(QStringLiteral("version_update_dialog_text")), nullptr);
}

}  // namespace
}  // namespace zr
