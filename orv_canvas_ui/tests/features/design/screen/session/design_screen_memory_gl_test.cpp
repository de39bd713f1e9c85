// The memory budget of an editor drawing on the real engine: the engine's own figures are
// counted, the images of a bundle over a phone's budget are unloaded once the engine shows
// them (so imports go on), and the system's memory warning rests the merged-layer cache.

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_foglio.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

class GpuMemoryBudget : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    testing::mountEngineOnSheet(state, frames, std::make_shared<NativoMotoreUnico>());
    state._activeCanvasSize = QSizeF(40, 30);
    state._deviceExportTier = DeviceExportTier::phone;
    state._bundleFolder = bundle.path();
    ASSERT_TRUE(DesignScreenMetalDocSync(state)._metalDocumentMode());
  }
  void TearDown() override { testing::unmountEngine(state); }
  void frame() {
    frames.pumpFrame();
    frames.pumpFrame();
    QCoreApplication::processEvents();
  }
  // An image of the bundle: its pixels written as the blob the project holds them in.
  ImageElementPtr bundleImage(const QString& ref, int w, int h, QRgb colour) {
    QImage pixels(w, h, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(pixels.save(&buffer, "PNG"));
    const QString file = QString::fromStdString((bundle.path() / ref.toStdString()).string());
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(png);
    auto element = std::make_shared<ImageElement>();
    element->image = pixels;
    element->size = QSizeF(20, 12);
    OrvCanvasProjectCodec::restoreFromBundle(element, pixels, png, ref, h, w);
    CanvasStateAccessors(state)._activeLayer()->images.push_back(element);
    return element;
  }
  std::shared_ptr<MotoreGpu> engine() { return DesignScreenMetalDocSync(state)._motoreUnicoDellaTela(); }

  orv::testing::TempDir bundle;
  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
};

// Two images of 8192 x 5200 hold 340.8 MB of pixels, over the phone's 320 MiB.
TEST_F(GpuMemoryBudget, ABundleOverThePhoneBudgetUnloadsItsImagesOnceTheEngineShowsThem) {
  const ImageElementPtr a = bundleImage(QStringLiteral("images/a.png"), 8192, 5200, 0xFF336699u);
  const ImageElementPtr b = bundleImage(QStringLiteral("images/b.png"), 8192, 5200, 0xFF996633u);
  DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
  frame();
  ASSERT_TRUE(state._metalDocImagePixels.contains(a->id)) << "the engine shows the images";

  DesignScreenMemoryBudget budget(state);
  QCoro::waitFor(budget._memBudgetRefreshGpu(true));
  const MemoriaDelMotore held = engine()->memoria();
  EXPECT_GT(held.immagini, 0);
  EXPECT_EQ(budget._memBudgetGpu().gpuImageBytes, held.immagini) << "the budget keeps the engine's figures";
  EXPECT_EQ(DesignScreenMisuraFoglio(state)._memoriaDelMotore().totale(), held.totale());
  ASSERT_TRUE(budget._memBudget().isOverLimit(budget._memBudgetFootprint(budget._liveImageFootprintMb())));

  QCoro::waitFor(budget._memBudgetTick());
  const MemBudgetState& mem = budget._mem();
  ASSERT_TRUE(mem.lastRun);
  EXPECT_FALSE(mem.importsRefused) << mem.lastRun->toString().toStdString();
  EXPECT_FALSE(a->image.has_value());
  EXPECT_FALSE(b->image.has_value());
  EXPECT_TRUE(a->pixelSuDisco && a->pixelSuDisco->ricaricabile());
  EXPECT_LE(budget._memBudgetFootprint(budget._liveImageFootprintMb()).totalBytes(),
            budget._memBudget().evictionTargetBytes());
  EXPECT_EQ(engine()->memoria().immagini, held.immagini) << "the engine still shows them";
}

// Pixels the engine has not been given yet stay: without them nothing would show the image.
TEST_F(GpuMemoryBudget, ImagesTheEngineDoesNotShowStayLoadedAndImportsAreRefused) {
  const ImageElementPtr a = bundleImage(QStringLiteral("images/a.png"), 8192, 5200, 0xFF336699u);
  const ImageElementPtr b = bundleImage(QStringLiteral("images/b.png"), 8192, 5200, 0xFF996633u);
  DesignScreenMemoryBudget budget(state);
  QCoro::waitFor(budget._memBudgetTick());
  ASSERT_TRUE(budget._mem().lastRun);
  EXPECT_TRUE(budget._mem().importsRefused);
  EXPECT_TRUE(a->image.has_value());
  EXPECT_TRUE(b->image.has_value());
}

TEST_F(GpuMemoryBudget, TheSystemsWarningCarriesTheEngineFiguresAndRestsTheMergedCache) {
  SessionSentinel::_resetForTests();
  bundleImage(QStringLiteral("images/a.png"), 600, 400, 0xFF336699u);
  DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
  frame();
  const MemoriaDelMotore held = engine()->memoria();
  ASSERT_GT(held.immagini, 0);
  QCoro::waitFor(DesignScreenMemoryBudget(state)._memBudgetOnOsPressure());
  EXPECT_TRUE(engine()->uniti.aRiposo());
  std::optional<QString> detail;
  for (const SentinelBreadcrumb& crumb : SessionSentinel::recentBreadcrumbs())
    if (crumb.phase == QLatin1String("app.memory.pressure")) detail = crumb.detail;
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->contains(QStringLiteral("motore: ") + QString::fromStdString(toString(held))))
      << detail->toStdString();
  SessionSentinel::_resetForTests();
}

}  // namespace
}  // namespace orv::ui
