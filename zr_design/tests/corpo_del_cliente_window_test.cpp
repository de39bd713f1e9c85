#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_design_core/src/model/corpo3d_regole_livello.h"
#include "zr_design/src/main_window.h"
#include "zr_design/tests/studio_fixture.h"

namespace zr {
namespace corpo_del_cliente_window_test {

constexpr int kLimit = 60000;
const QString kUsdz = QStringLiteral("memoria:/orv_canvas_scan3d/ai_mesh_scan-1.usdz");
const QString kGlb = QStringLiteral("memoria:/orv_canvas_scan3d/ai_mesh_scan-1.glb");

// The forearm the back end's stand-in answers a photo scan with.
QByteArray scannedForearm() {
  QFile file(QString::fromStdU16String(
      (orv::testing::sourceDir() / "tools" / "backend_standin" / "scan_forearm.glb").u16string()));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CorpoDelClienteWindowTest : public testing::StudioTest {
 protected:
  void TearDown() override {
    window.reset();
    for (const QString& path : {kGlb, orv::ui::FileDellaMaglia::fileDellaZona(kGlb)})
      orv::ui::FileDellaMaglia::dimentica(path);
    testing::StudioTest::TearDown();
  }
  template <typename W>
  W* shown(const char* name) {
    W* found = nullptr;
    const bool seen = QTest::qWaitFor(
        [&] {
          found = window->findChild<W*>(QString::fromLatin1(name));
          return found && found->isVisible() && found->isEnabled();
        },
        kLimit);
    return seen ? found : nullptr;
  }

  std::unique_ptr<MainWindow> window;
};

// A scan finished in the background while the editor is open: the studio shows the limb,
// its zone is cut, a tape reading measures it, and it lands as the sheet's bottom layer
// with its pills.
TEST_F(CorpoDelClienteWindowTest, AFinishedScanBecomesAMeasuredBodyLayerAtTheBottomOfTheSheet) {
  const QByteArray forearm = scannedForearm();
  ASSERT_FALSE(forearm.isEmpty());
  start();
  window = std::make_unique<MainWindow>(*container);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QPushButton* fresh = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (fresh = window->findChild<QPushButton*>(QStringLiteral("portfolio_nuovo_disegno"))); },
      kLimit));
  fresh->click();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window->designScreen() && !window->designScreen()->canvasStackChrome().loadingVeil(); },
      kLimit));
  orv::ui::DesignScreenState& state = window->designScreen()->state();
  orv::ui::CanvasStateAccessors a(state);

  orv::testing::waitTask(orv::ui::FileDellaMaglia::scrivi(kGlb, forearm));
  orv::ui::AiMeshJobState done;
  done.status = orv::ui::AiMeshJobStatus::done;
  done.kind = orv::ui::AiMeshJobKind::scan;
  done.usdzPath = kUsdz;
  done.glbPath = kGlb;
  container->notifier(orv::ui::aiMeshJobProvider)->setState(done);

  ASSERT_TRUE(shown<QWidget>("corpo3d-nuovo-zona")) << "the zone cut opens over the sheet";
  QPushButton* cut = shown<QPushButton>("corpo3d-taglia");
  ASSERT_TRUE(cut) << "the limb's sections arrive";
  EXPECT_EQ(container->read(orv::ui::aiMeshJobProvider).status, orv::ui::AiMeshJobStatus::idle);
  cut->click();

  ASSERT_TRUE(shown<QWidget>("corpo3d-nuovo-metro")) << "the tape follows the cut";
  QLineEdit* girth = shown<QLineEdit>("metro3d-giro-base");
  ASSERT_TRUE(girth);
  QTest::keyClicks(girth, QStringLiteral("17"));
  QPushButton* put = shown<QPushButton>("corpo3d-metti");
  ASSERT_TRUE(put);
  put->click();

  ASSERT_TRUE(shown<QWidget>("corpo3d-gira")) << "the body layer's pills";
  EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("corpo3d-stendi")));
  EXPECT_EQ(a._docActiveLayerIdx(), 0);
  const orv::ImageElementPtr body = orv::immagineCorpo3d(*(*a._docLayers())[0]);
  ASSERT_TRUE(body);
  // Both rings left at the limb's ends: the whole scan is kept, nothing cut, and its mesh is
  // copied into the project's own folder under the scan's name, so it travels with the project.
  const QString file = body->corpo3d->file;
  EXPECT_TRUE(file.startsWith(QStringLiteral("images/corpo3d-")) &&
              file.endsWith(QLatin1Char('-') + kGlb.section(QLatin1Char('/'), -1)))
      << file.toStdString();
  EXPECT_GT(body->corpo3d->cmPerUnita, 0);
}

}  // namespace corpo_del_cliente_window_test
}  // namespace zr
