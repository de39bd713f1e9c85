#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_photo_camera_overlay.h"
#include "orv_canvas_ui/src/services/stencil_photo_ai_gallery.h"
#include "zr_design/src/main_window.h"
#include "zr_design/tests/studio_fixture.h"

namespace zr {
namespace stencil_camera_window_test {

constexpr int kLimit = 60000;

// The studio's window with the developer's scripted camera in place of a device.
class StencilCameraWindowTest : public testing::StudioTest {
 protected:
  void SetUp() override {
    qputenv("ZR_DESIGN_FOTOCAMERA_DI_PROVA", "1");
    testing::StudioTest::SetUp();
  }
  void TearDown() override {
    window.reset();
    testing::StudioTest::TearDown();
    qunsetenv("ZR_DESIGN_FOTOCAMERA_DI_PROVA");
  }
  void open() {
    start();
    window = std::make_unique<MainWindow>(*container);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  bool editorReady() {
    return QTest::qWaitFor(
        [&] { return window->designScreen() && !window->designScreen()->canvasStackChrome().loadingVeil(); },
        kLimit);
  }
  void click(QWidget& widget) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget.mapTo(window.get(), widget.rect().center()));
  }
  // The AI's provider notice and age question, answered yes whenever they show.
  void answerAiQuestions() {
    for (const char* key : {"avviso_fornitori_continua", "domanda_eta_si"}) {
      if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(key));
          button && button->isVisible())
        button->click();
    }
  }
  std::vector<orv::ui::StencilPhotoAiItem> gallery() {
    return container->read(orv::ui::stencilPhotoAiGalleryProvider);
  }

  std::unique_ptr<MainWindow> window;
};

TEST_F(StencilCameraWindowTest, AGuidesPhotoComesBackWithTheAiLineAndReturnsWithTheProject) {
  open();
  QPushButton* fresh = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (fresh = window->findChild<QPushButton*>(QStringLiteral("portfolio_nuovo_disegno"))); },
      kLimit));
  fresh->click();
  ASSERT_TRUE(editorReady());
  QWidget* cameraButton = window->findChild<QWidget*>(QStringLiteral("barra-destra-fotocamera"));
  ASSERT_TRUE(cameraButton);
  click(*cameraButton);
  orv::ui::StencilPhotoCameraOverlay* camera = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        camera = window->findChild<orv::ui::StencilPhotoCameraOverlay*>();
        return camera && camera->studio()->isReady();
      },
      kLimit))
      << "the scripted camera opens";
  auto* shutter = camera->findChild<QToolButton*>(QStringLiteral("fotocamera-scatto"));
  ASSERT_TRUE(shutter);
  shutter->click();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        answerAiQuestions();
        return !gallery().empty() && !gallery().front().processing();
      },
      kLimit));
  const orv::ui::StencilPhotoAiItem guides = gallery().front();
  ASSERT_EQ(guides.status, orv::ui::AiJobStatus::succeeded) << guides.error.value_or(QString()).toStdString();
  const QImage composed = QImage::fromData(guides.originalBytes);
  ASSERT_FALSE(composed.isNull());
  const QColor middle = composed.pixelColor(composed.width() / 2, composed.height() / 4);
  EXPECT_GT(middle.green() - middle.red(), 60) << "the stand-in's green line is on the photo";

  orv::ui::DesignScreenState& state = window->designScreen()->state();
  ASSERT_TRUE(QTest::qWaitFor([&] { return state._captureRecords.find(guides.id) != nullptr; }, kLimit))
      << "the composed photo is kept with the project";
  const QFuture<void> saved = orv::ui::DesignScreenDrafts(state)._flushDraftAutoSave();
  ASSERT_TRUE(QTest::qWaitFor([&] { return saved.isFinished(); }, kLimit));
  window.reset();
  container.reset();
  orv::ui::CanvasStorageBootstrap::reset();

  open();
  QPushButton* reopen = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (reopen = window->findChild<QPushButton*>(QStringLiteral("portfolio_continua_apri"))); },
      kLimit));
  reopen->click();
  ASSERT_TRUE(editorReady());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !gallery().empty(); }, kLimit)) << "the gallery comes back";
  EXPECT_EQ(gallery().front().id, guides.id);
  EXPECT_EQ(gallery().front().kind, orv::ui::StencilPhotoAiKind::guides);
  EXPECT_EQ(gallery().front().originalBytes, guides.originalBytes);
}

}  // namespace stencil_camera_window_test
}  // namespace zr
