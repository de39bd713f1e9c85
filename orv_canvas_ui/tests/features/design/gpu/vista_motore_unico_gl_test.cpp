#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"

#include <gtest/gtest.h>

#include <QTest>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_view.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// The widget's framebuffer has no alpha channel: what shows is the premultiplied colour
// over black, so colours are compared and alpha is not.
int maxDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (x.size() != y.size()) return 256;
  int worst = 0;
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i) {
      const QRgb p = x.pixel(i, j);
      const QRgb q = y.pixel(i, j);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

class VistaMotoreUnicoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    motore->ensureCapabilities();
    motore->resize(200, 100);
    ConfigPennello c;
    c.baseRadius = 10;
    c.rgba = {200 / 255.0, 30 / 255.0, 30 / 255.0, 1};
    motore->impostaPennello(c);
    motore->beginStroke({}, std::nullopt);
    motore->appendPointerSamples({{20, 20, 1, 0, 0, 0}, {100, 60, 1, 0, 0, 0.01}, {180, 30, 1, 0, 0, 0.02}});
    motore->endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  }

  ManualTimerService timers;
  std::shared_ptr<MotoreGpu> motore = std::make_shared<MotoreGpu>(&timers);
};

TEST_F(VistaMotoreUnicoTest, ShowsTheComposedDocumentAtTheWidgetsScale) {
  ASSERT_TRUE(motore);
  VistaMotoreUnico view(motore);
  view.resize(100, 50);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QImage shown = view.grabFramebuffer();
  ASSERT_EQ(shown.size(), QSize(100, 50));
  const GpuImage expected = immagineDa(100, 50, [&](TelaGpu& t) {
    t.scale(0.5, 0.5);
    motore->disegna(t, 0.5);
  });
  const QImage want = comeQImage(expected);
  EXPECT_LE(maxDifference(shown, want), 2);
  // Something was drawn: the stroke is red where it passes.
  EXPECT_GT(qRed(want.pixel(50, 30)), 100);
}

TEST_F(VistaMotoreUnicoTest, RepaintsWhenTheEngineChanges) {
  VistaMotoreUnico view(motore);
  view.resize(100, 50);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QTRY_VERIFY(view.dipinti() >= 1);
  const int before = view.dipinti();
  motore->clear();
  motore->present();
  QTRY_VERIFY(view.dipinti() > before);
  view.hide();
  const int hidden = view.dipinti();
  motore->notifyListeners();
  QTest::qWait(50);
  EXPECT_EQ(view.dipinti(), hidden);
}

TEST_F(VistaMotoreUnicoTest, TheCanvasViewShowsTheInProcessEngineOnceTheStartUpRan) {
  accendiMotoreUnico();
  ManualFrameScheduler frames;
  auto controller = std::make_shared<metal::MetalCanvasController>();
  metal::MetalCanvasView view({controller,
                               std::make_shared<const metal::MetalCanvasGeometry>(150, 100, 1),
                               {},
                               {},
                               QStringLiteral("superficie")},
                              frames);
  frames.pumpFrame();
  ASSERT_TRUE(view.surface());
  EXPECT_TRUE(dynamic_cast<VistaMotoreUnico*>(view.surface()));
  EXPECT_EQ(view.surface()->size(), QSize(150, 100));
  EXPECT_EQ(motoreUnicoAcceso()->motore(*controller->handle())->larghezza, 300);
  controller->dispose();
  metal::MetalCanvasController::usaNativoInterno(nullptr);
}

}  // namespace
}  // namespace orv::ui
