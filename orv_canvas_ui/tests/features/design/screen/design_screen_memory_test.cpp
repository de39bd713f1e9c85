#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_memory_evict.h"
#include "platform/src/logger.h"

namespace orv::ui {
namespace {

using Step = CanvasMemoryEvictionStep;

// Runs a task to its end, on the event loop when it waits for a worker.
template <typename T>
T await(QCoro::Task<T> task) {
  std::optional<T> out;
  auto body = [&]() -> QCoro::Task<void> { out = co_await task; };
  auto running = body();
  for (int i = 0; i < 400 && !out; ++i) QTest::qWait(5);
  EXPECT_TRUE(out.has_value());
  return *out;
}

void awaitVoid(QCoro::Task<void> task) {
  bool done = false;
  auto body = [&]() -> QCoro::Task<void> {
    co_await task;
    done = true;
  };
  auto running = body();
  for (int i = 0; i < 400 && !done; ++i) QTest::qWait(5);
  EXPECT_TRUE(done);
}

struct MemoryFixture {
  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  QTemporaryDir bundle;
  DesignScreenMemoryBudget budget() { return DesignScreenMemoryBudget(state); }
  DesignScreenMemoryEvict evict() { return DesignScreenMemoryEvict(state); }

  // An image whose pixels the bundle holds as a real blob file.
  ImageElementPtr blobbedImage(const QString& ref) {
    QImage pixels(20, 10, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(0xFF336699u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    const QString file = bundle.filePath(ref);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(png);
    out.close();
    auto element = std::make_shared<ImageElement>();
    element->image = pixels;
    element->size = QSizeF(20, 10);
    OrvCanvasProjectCodec::restoreFromBundle(element, pixels, png, ref, 10, 20);
    CanvasStateAccessors(state)._activeLayer()->images.push_back(element);
    state._memBudgetState = nullptr;
    budget()._mem().bundleFolder = std::filesystem::path(bundle.path().toStdU16String());
    return element;
  }
};

TEST(DesignScreenMemoryBudget, TabletBudgetUntilTheTierIsKnown) {
  MemoryFixture f;
  EXPECT_EQ(f.budget()._memBudget().bytes, 671'088'640);
  f.state._deviceExportTier = DeviceExportTier::phone;
  EXPECT_EQ(f.budget()._memBudget().bytes, 335'544'320);
  EXPECT_EQ(
      (CanvasMemoryBudget{DeviceExportTier::phone, 0}).pressure(CanvasMemoryFootprint{.cpuImageBytes = 5}),
      0);
  const MemoryBudgetDebugInfo info = f.budget().memoryBudgetDebugInfo();
  EXPECT_EQ(info.ladder, QStringLiteral("-"));
  f.budget()._mem().importsRefused = true;
  EXPECT_EQ(f.budget().memoryBudgetDebugInfo().ladder, QStringLiteral("refuse"));
}

TEST(DesignScreenMemoryBudget, OsPressureAlwaysRunsTheThreeCacheSteps) {
  MemoryFixture f;
  f.state._history.impostaLimite(200);
  awaitVoid(f.budget()._memBudgetOnOsPressure());
  // The undo history keeps its fewest steps too.
  EXPECT_EQ(f.state._history.limite(), 48);
  const auto& run = f.budget()._mem().lastRun;
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->steps, (std::vector<Step>{Step::rasterCaches, Step::hiddenLayerInk, Step::gpuSnapshots}));
  EXPECT_FALSE(f.budget()._mem().ladderRunning);
  EXPECT_FALSE(f.budget()._mem().importsRefused);
}

TEST(DesignScreenMemoryBudget, ARunAskedForDuringARunGivesNothing) {
  MemoryFixture f;
  f.budget()._mem().ladderRunning = true;
  EXPECT_FALSE(await(f.budget()._memBudgetRunLadder(QStringLiteral("over_limit"))).has_value());
  f.budget()._mem().ladderRunning = false;
  // Under the target nothing is taken; the run still stands as the last one.
  const auto run = await(f.budget()._memBudgetRunLadder(QStringLiteral("over_limit")));
  ASSERT_TRUE(run.has_value());
  EXPECT_TRUE(run->steps.empty());
}

TEST(DesignScreenMemoryEvict, OnlyBlobbedImagesNothingNeedsAreUnloaded) {
  using Setup = void (*)(MemoryFixture&, ImageElement&);
  const struct {
    const char* name;
    Setup setup;
    bool allowed;
    bool gpuSame;
    bool unloads;
  } cases[] = {
      {"blobbed, GPU shows it", [](MemoryFixture&, ImageElement&) {}, true, true, true},
      {"no bundle folder", [](MemoryFixture&, ImageElement&) {}, false, true, false},
      {"GPU copy differs", [](MemoryFixture&, ImageElement&) {}, true, false, false},
      {"selected",
       [](MemoryFixture& f, ImageElement& e) { CanvasStateAccessors(f.state)._selectedImageId(e.id); }, true,
       true, false},
      {"live on the CPU", [](MemoryFixture&, ImageElement& e) { e.liveOnCpu = true; }, true, true, false},
      {"never written to a blob", [](MemoryFixture&, ImageElement& e) { e.image = e.image->copy(); }, true,
       true, false},
  };
  for (const auto& c : cases) {
    MemoryFixture f;
    const ImageElementPtr e = f.blobbedImage(QStringLiteral("images/a.png"));
    c.setup(f, *e);
    const std::int64_t freed = f.evict()._memBudgetUnloadOne(*e, c.allowed, c.gpuSame);
    EXPECT_EQ(freed, c.unloads ? 20 * 10 * 4 : 0) << c.name;
    EXPECT_EQ(!e->image.has_value(), c.unloads) << c.name;
  }
}

TEST(DesignScreenMemoryEvict, UnloadedPixelsComeBackFromTheBundle) {
  MemoryFixture f;
  const ImageElementPtr e = f.blobbedImage(QStringLiteral("images/b.png"));
  ASSERT_EQ(f.evict()._memBudgetUnloadOne(*e, true, true), 800);
  ASSERT_TRUE(e->pixelSuDisco && e->pixelSuDisco->ricaricabile());
  EXPECT_TRUE(await(f.evict()._memBudgetReloadFromBundle(e)));
  ASSERT_TRUE(e->image.has_value());
  EXPECT_EQ(e->image->pixel(3, 3), 0xFF336699u);
  EXPECT_FALSE(f.budget()._mem().reloading.count(e));
}

TEST(DesignScreenMemoryEvict, AMissingBlobMakesTheImageNotReloadableAndIsLogged) {
  MemoryFixture f;
  const ImageElementPtr e = f.blobbedImage(QStringLiteral("images/c.png"));
  ASSERT_EQ(f.evict()._memBudgetUnloadOne(*e, true, true), 800);
  QFile::remove(f.bundle.filePath(QStringLiteral("images/c.png")));
  QStringList lines;
  Logger::instance().setSink([&lines](const QString& line) { lines << line; });
  EXPECT_FALSE(await(f.evict()._memBudgetReloadFromBundle(e)));
  Logger::instance().setSink({});
  EXPECT_FALSE(e->image.has_value());
  EXPECT_FALSE(e->pixelSuDisco->ricaricabile());
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.front().startsWith(QStringLiteral("[mem_budget] file assente per ") + e->id));
}

TEST(DesignScreenMemoryEvict, LayerPixelsInsideARectangleSkipImagesThatOnlyTouchIt) {
  MemoryFixture f;
  const ImageElementPtr e = f.blobbedImage(QStringLiteral("images/d.png"));  // at (0, 0), 20 x 10
  ASSERT_EQ(f.evict()._memBudgetUnloadOne(*e, true, true), 800);
  const DesignLayerPtr layer = CanvasStateAccessors(f.state)._activeLayer();
  EXPECT_TRUE(await(f.evict()._memBudgetEnsureLayerPixels(layer, QRectF(20, 0, 5, 5))));
  EXPECT_FALSE(e->image.has_value());  // only touched: not read back
  EXPECT_TRUE(await(f.evict()._memBudgetEnsureLayerPixels(layer, QRectF(19, 0, 5, 5))));
  EXPECT_TRUE(e->image.has_value());
}

}  // namespace
}  // namespace orv::ui
