#include "zr_design/src/zr_design_app.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "orv_canvas_ui/src/features/design/providers/editor_session_providers.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/app_localizations_scope.h"
#include "zr_design/src/canvas_app_host.h"
#include "zr_design/src/core/i18n/locale_provider.h"
#include "zr_design/src/core/update/update_service.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"
#include "zr_design/tests/studio_fixture.h"

namespace zr {
namespace {

using testing::waitUntil;

class ZrDesignAppTest : public testing::StudioTest {
 protected:
  void SetUp() override {
    testing::StudioTest::SetUp();
    UpdateService::instance().resetForTest();
    UpdateService::instance().setTimers(&timers);
  }
  void TearDown() override {
    delete app.data();
    UpdateService::instance().setTimers(nullptr);
    UpdateService::instance().resetForTest();
    testing::StudioTest::TearDown();
  }
  void open() {
    start();
    app = new ZrDesignApp(*container,
                          [](QWidget* parent) { return new QLabel(QStringLiteral("app"), parent); });
  }
  CanvasAppHost* host() const { return app->findChild<CanvasAppHost*>(); }
  LocaleNotifier& locale() { return *container->notifier(localeProvider); }

  orv::ManualTimerService timers;
  QPointer<ZrDesignApp> app;
};

TEST_F(ZrDesignAppTest, TheUpdateCheckStartsOnceAfterTheFirstFrameThoughEveryBuildAsks) {
  open();
  // Built before any frame: nothing started yet.
  EXPECT_FALSE(UpdateService::instance().periodicRunning());
  QApplication::processEvents();
  ASSERT_TRUE(waitUntil([] { return UpdateService::instance().periodicRunning(); }));
  locale().setState(QStringLiteral("en"));  // a rebuild asks again
  QTest::qWait(50);
  timers.advance(ZrDesignApp::kFirstRefreshMicros - 1);
  EXPECT_EQ(UpdateService::instance().checksRun(), 0);
  timers.advance(1);
  EXPECT_EQ(UpdateService::instance().checksRun(), 1) << "the first refresh 3 s later";
  timers.advance(UpdateService::kPeriodMicros - ZrDesignApp::kFirstRefreshMicros);
  EXPECT_EQ(UpdateService::instance().checksRun(), 2) << "one periodic check, not one per build";
  delete app.data();
  EXPECT_FALSE(UpdateService::instance().periodicRunning());
}

TEST_F(ZrDesignAppTest, TheFirstRefreshIsDroppedWhenTheViewIsGone) {
  open();
  ASSERT_TRUE(waitUntil([] { return UpdateService::instance().periodicRunning(); }));
  delete app.data();
  timers.advance(ZrDesignApp::kFirstRefreshMicros);
  EXPECT_EQ(UpdateService::instance().checksRun(), 0);
}

TEST_F(ZrDesignAppTest, TheHostLoadsTheEditorTablesUntilTheyMatchTheLastLanguageChosen) {
  open();
  ASSERT_TRUE(waitUntil([&] { return host() != nullptr; }));
  // Overtakes the language notifier's own first load, which would publish "it" late.
  orv::testing::waitTask(locale().setLang(QStringLiteral("it")));
  EXPECT_EQ(orv::ui::AppLocalizationsScope::of(host()->content())->lang(), "it");
  // A new language is no new session: the editor's state and its host configuration stay.
  const auto tools = container->notifier(orv::ui::toolStateProvider);
  const orv::ui::CanvasHostConfig* config = &container->read(orv::ui::canvasHostConfigProvider);
  // A second change at once, while the first load usually still runs: the host ends in
  // the last one either way.
  locale().setState(QStringLiteral("en"));
  locale().setState(QStringLiteral("de"));
  ASSERT_TRUE(waitUntil([&] { return !host()->loadingLanguage(); }));
  EXPECT_EQ(orv::ui::S::current()->lang(), "de");
  EXPECT_EQ(orv::ui::AppLocalizationsScope::of(host()->content())->lang(), "de");
  EXPECT_EQ(container->notifier(orv::ui::toolStateProvider), tools);
  EXPECT_EQ(&container->read(orv::ui::canvasHostConfigProvider), config);
}

TEST_F(ZrDesignAppTest, ClosingTheHostResetsTheEditorSessionProviders) {
  open();
  ASSERT_TRUE(waitUntil([&] { return host() != nullptr; }));
  container->notifier(orv::ui::designSelectedStyleProvider)->setState(QStringLiteral("blackwork"));
  delete app.data();
  EXPECT_EQ(container->read(orv::ui::designSelectedStyleProvider), "fineline");
}

}  // namespace
}  // namespace zr
