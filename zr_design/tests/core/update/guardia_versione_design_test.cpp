#include "zr_design/src/core/update/guardia_versione_design.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "zr_design/src/core/api/versione_app.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/src/core/update/update_service.h"

namespace zr {
namespace {

class GuardiaVersioneTest : public ::testing::Test {
 protected:
  GuardiaVersioneTest() {
    VersioneApp::instance().resetForTest();
    UpdateService::instance().resetForTest();
    // A download site nobody answers at: the guard's button checks at once, in vain.
    UpdateService::instance().setDownloadSite(QStringLiteral("https://127.0.0.1:1"));
    orv::AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    orv::testing::waitTask(S::load(QStringLiteral("en")));
  }
  ~GuardiaVersioneTest() override {
    VersioneApp::instance().resetForTest();
    UpdateService::instance().resetForTest();
    orv::AssetStore::instance().setRoot(previousAssets_);
    S::makeCurrent(previousStrings_);
  }
  const std::filesystem::path previousAssets_ = orv::AssetStore::instance().root();
  const std::shared_ptr<const S> previousStrings_ = S::current();
  void refuse(std::optional<QString> minimum) {
    VersioneApp::instance().appTroppoVecchia().setValue(minimum);
  }
};

TEST_F(GuardiaVersioneTest, ARefusedVersionVeilsTheWholeAppForTheRestOfTheRun) {
  auto* child = new QPushButton(QStringLiteral("workspace"));
  GuardiaVersioneDesign guard(child);
  guard.resize(800, 600);
  guard.show();
  EXPECT_EQ(guard.velo(), nullptr);
  EXPECT_EQ(guard.findChild<QWidget*>(QStringLiteral("aggiorna_app_design")), nullptr);

  refuse(QStringLiteral("2.7.0"));
  QWidget* veil = guard.velo();
  ASSERT_NE(veil, nullptr);
  EXPECT_EQ(veil->objectName(), QStringLiteral("aggiorna_app_design"));
  EXPECT_TRUE(veil->isVisible());
  EXPECT_EQ(veil->geometry(), guard.rect()) << "over all of the child";
  auto* minimum = veil->findChild<QLabel*>(QStringLiteral("aggiorna_app_minima"));
  ASSERT_NE(minimum, nullptr);
  EXPECT_TRUE(minimum->text().contains(QStringLiteral("2.7.0"))) << minimum->text().toStdString();
  EXPECT_FALSE(minimum->text().contains(QStringLiteral("{versione}")));
  guard.resize(1000, 700);
  EXPECT_EQ(veil->geometry(), guard.rect());

  // The button looks for an update; nothing closes the veil.
  auto* button = veil->findChild<QPushButton*>(QStringLiteral("aggiorna_app_tasto"));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(UpdateService::instance().checksRun(), 1);
  refuse(QStringLiteral("2.8.0"));
  EXPECT_EQ(guard.velo(), veil);
}

TEST_F(GuardiaVersioneTest, ARefusalNamingNoVersionShowsNoMinimumLineAndAGuardMadeLaterSeesIt) {
  refuse(QString());
  GuardiaVersioneDesign guard(new QWidget());
  ASSERT_NE(guard.velo(), nullptr);
  EXPECT_EQ(guard.velo()->findChild<QLabel*>(QStringLiteral("aggiorna_app_minima")), nullptr);
  const auto* title = guard.velo()->findChild<QLabel*>(QStringLiteral("aggiorna_app_titolo"));
  ASSERT_NE(title, nullptr);
  EXPECT_NE(title->text(), QStringLiteral("aggiorna_app.titolo")) << "the text comes from the string table";
}

}  // namespace
}  // namespace zr
