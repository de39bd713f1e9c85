#include "zr_design/src/main_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/workspace/unified_canvas_workspace.h"
#include "zr_design/src/app_main.h"
#include "zr_design/src/auth_gate.h"
#include "zr_design/src/zr_design_app.h"
#include "zr_design/tests/features/auth/login_screen_fixture.h"
#include "zr_design/tests/studio_fixture.h"

namespace zr {
namespace {

using orv::ui::CanvasStateAccessors;

using testing::waitUntil;

// The studio as it starts: the real start-up, then the main window over its container.
class MainWindowTest : public testing::StudioTest {
 protected:
  void TearDown() override {
    window.reset();
    testing::StudioTest::TearDown();
  }
  void open(std::optional<ApiDiSviluppo> api) {
    start(std::move(api));
    window = std::make_unique<MainWindow>(*container);
  }
  void open() { open(standinApi()); }
  // The gates lead to the workspace; its "new project" mounts the editor.
  bool openNewProject() {
    QPushButton* button = nullptr;
    if (!waitUntil([&] {
          button = window->findChild<QPushButton*>(QStringLiteral("portfolio-new-project"));
          return button != nullptr;
        }))
      return false;
    button->click();
    return waitUntil([&] { return window->designScreen() != nullptr; });
  }
  QString gateKey() const {
    StorageGate* gate = window->app()->authGate()->storageGate();
    return gate ? gate->key() : QString();
  }

  std::unique_ptr<MainWindow> window;
};

struct Studio {
  MainWindow& window;

  orv::ui::DesignCanvasArea& area() { return window.designScreen()->canvasArea(); }
  std::size_t strokes() {
    return (*CanvasStateAccessors(window.designScreen()->state())._layers())[0]->strokes.size();
  }
  QString strokeBrush() {
    const auto& strokes = (*CanvasStateAccessors(window.designScreen()->state())._layers())[0]->strokes;
    return strokes.empty() ? QString() : strokes.back()->brushId.value_or(QString());
  }
  bool veiled() { return window.designScreen()->canvasStackChrome().loadingVeil() != nullptr; }
  QPoint onSheet(QPointF offset) {
    return orv::ui::DesignScreenBridgeZones(window.designScreen()->state())
        ._sceneToCanvasViewport(offset)
        .toPoint();
  }
};

TEST_F(MainWindowTest, TitleSizeAndPlace) {
  open();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmora Design"));
  EXPECT_EQ(window->geometry(), QRect(10, 10, 1280, 720));
}

TEST_F(MainWindowTest, TheDeviceStartReachesTheEditorThroughTheGates) {
  open();
  EXPECT_EQ(gateKey(), "dispositivo");
  EXPECT_EQ(window->workspace(), nullptr) << "nothing is built before storage is resolved";
  EXPECT_TRUE(waitUntil([&] { return window->workspace() != nullptr; }));
  EXPECT_EQ(window->designScreen(), nullptr) << "the workspace opens on the portfolio";
  EXPECT_TRUE(openNewProject());
}

TEST_F(MainWindowTest, AStoredAccountOpensItsOwnLibrary) {
  server.addAccount("ada@inchiostro.it", "password1", "studio-ada", "dash-ada");
  orv::testing::waitTask(secure->write(QStringLiteral("orv_canvas_dash_token"), QStringLiteral("dash-ada")));
  ASSERT_TRUE(prefs->setString(QStringLiteral("orv_canvas_dash_studio_id"), QStringLiteral("studio-ada")));
  open();
  EXPECT_EQ(gateKey(), "account:studio-ada");
  EXPECT_TRUE(openNewProject());
}

TEST_F(MainWindowTest, AFirstStartOfflineShowsTheStorageErrorWithItsRetry) {
  open(unreachableApi());
  EXPECT_EQ(gateKey(), "dispositivo");
  EXPECT_TRUE(waitUntil(
      [&] { return window->findChild<QPushButton*>(QStringLiteral("storage_gate_riprova")) != nullptr; }));
  EXPECT_EQ(window->workspace(), nullptr);
}

TEST_F(MainWindowTest, TheSheetTakesInkFromTheMouseAndATwoFingerTapUndoesIt) {
  open();
  Studio studio{*window};
  studio.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&studio.window));
  ASSERT_TRUE(openNewProject());
  // The canvas is veiled until the editor's brushes are there, and the artist draws after;
  // on a loaded machine making the needle tips takes a while.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !studio.veiled(); }, 30000));
  QTest::qWait(50);
  const QPoint from = studio.onSheet({80, 200});
  const QPoint to = studio.onSheet({320, 260});
  QTest::mousePress(&studio.area(), Qt::LeftButton, {}, from);
  for (int i = 1; i <= 24; ++i) QTest::mouseMove(&studio.area(), from + (to - from) * i / 24, 5);
  QTest::mouseRelease(&studio.area(), Qt::LeftButton, {}, to);
  ASSERT_EQ(studio.strokes(), 1u);
  EXPECT_EQ(studio.strokeBrush(), QStringLiteral("pen.tip.rl3")) << "the studio draws with its needle pen";
  const QPoint middle = studio.area().mapTo(&studio.window, (from + to) / 2);
  int ink = 0;
  // The committed stroke's layer is baked after a frame; on a loaded machine that can take
  // more than one turn of the event loop.
  waitUntil([&] {
    const QImage frame = studio.window.grab().toImage();
    ink = 0;
    for (int dx = -3; dx <= 3; ++dx) {
      for (int dy = -3; dy <= 3; ++dy) ink += qGray(frame.pixel(middle + QPoint(dx, dy))) < 100;
    }
    return ink > 3;
  });
  EXPECT_GT(ink, 3) << "the stroke shows where the mouse went";

  QPointingDevice* touch = QTest::createTouchDevice();
  // Both fingers stay within the offscreen screen (800 x 600): a touch point beyond it finds
  // no window and is dropped.
  const QPoint a = studio.onSheet({100, 320});
  const QPoint b = studio.onSheet({200, 320});
  // The tap is timed on the real clock: on a loaded machine the press alone can outlast the
  // tap's limit, and a slow tap is no tap, so it is tried again a few times.
  for (int attempt = 0; attempt < 5 && studio.strokes() != 0; ++attempt) {
    QTest::touchEvent(&studio.area(), touch).press(0, a).press(1, b);
    QTest::touchEvent(&studio.area(), touch).release(0, a).release(1, b);
    QApplication::processEvents();
  }
  EXPECT_EQ(studio.strokes(), 0u) << "a quick two-finger tap undoes the stroke";
}

TEST(StartOptions, ScreenshotPathIsTaken) {
  EXPECT_EQ(parseStartOptions({"--screenshot", "a.png"}).screenshotPath, QStringLiteral("a.png"));
  EXPECT_TRUE(parseStartOptions({"--screenshot"}).screenshotPath.isEmpty());
  EXPECT_TRUE(parseStartOptions({}).screenshotPath.isEmpty());
  EXPECT_EQ(parseStartOptions({"zrdesign://oauth-callback?code=c&state=s"}).link,
            QUrl("zrdesign://oauth-callback?code=c&state=s"));
  EXPECT_FALSE(parseStartOptions({"https://x.example"}).link.has_value());
}

}  // namespace
}  // namespace zr
