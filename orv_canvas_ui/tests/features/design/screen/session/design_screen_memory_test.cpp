#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_layer_checkpoints.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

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
    state._bundleFolder = std::filesystem::path(bundle.path().toStdU16String());
    return element;
  }
};

// Sizes on a phone, whose budget is 335,544,320 bytes and whose eviction target is 285,212,672.
constexpr int kWide = 8192;
constexpr int kBudgetRows = 10240;  // kWide x kBudgetRows x 4 is the budget
constexpr int kTargetRows = 8704;   // ... and this the target

// A phone editor whose active layer holds one image of that many rows: its pixels are never
// written, so the test holds next to no memory.
struct PhoneFixture : MemoryFixture {
  explicit PhoneFixture(int rows) {
    state._deviceExportTier = DeviceExportTier::phone;
    auto element = std::make_shared<ImageElement>();
    element->image = QImage(kWide, rows, QImage::Format_ARGB32_Premultiplied);
    element->size = QSizeF(100, 100);
    CanvasStateAccessors(state)._activeLayer()->images.push_back(element);
  }
};

TEST(DesignScreenMemoryBudget, TheTickRunsTheLadderOnlyOverTheWholeBudgetAndNeverDuringAGesture) {
  using Setup = void (*)(DesignScreenState&);
  const Setup idle = [](DesignScreenState&) {};
  const struct {
    const char* name;
    int rows;
    Setup setup;
    bool runs;
    bool refusesAfter;
    bool suppressionLifted;
  } cases[] = {
      {"over the budget", kBudgetRows + 1, idle, true, true, false},
      {"exactly the budget is not over it", kBudgetRows, idle, false, false, false},
      {"exactly the target lifts the suppression", kTargetRows, idle, false, false, true},
      {"under the target", kTargetRows - 1, idle, false, false, true},
      {"over, while drawing", kBudgetRows + 1, [](DesignScreenState& s) { s._drawingPointerId = 3; }, false,
       true, false},
      {"over, while an image handle is dragged", kBudgetRows + 1,
       [](DesignScreenState& s) { s._imageHandle = HandleType::bottomRight; }, false, true, false},
      {"over, while a layer-bounds gesture is live", kBudgetRows + 1,
       [](DesignScreenState& s) { s._objectGestureActive = true; }, false, true, false},
      {"over, during a two-finger pan", kBudgetRows + 1,
       [](DesignScreenState& s) { s._twoFingerNavActive = true; }, false, true, false},
  };
  for (const auto& c : cases) {
    RecordingTimer timer;
    PhoneFixture f(c.rows);
    c.setup(f.state);
    // A refusal and a suppression left by an earlier run.
    f.budget()._mem().importsRefused = true;
    f.state._metalCheckpoints.suppress(MetalLayerCheckpoints::Clock::now());
    awaitVoid(f.budget()._memBudgetTick());
    const MemBudgetState& mem = f.budget()._mem();
    EXPECT_EQ(mem.lastRun.has_value(), c.runs) << c.name;
    EXPECT_EQ(mem.importsRefused, c.refusesAfter) << c.name;
    EXPECT_EQ(!f.state._metalCheckpoints.suppressedAt, c.suppressionLifted) << c.name;
    EXPECT_FALSE(mem.ladderRunning) << c.name;
    ASSERT_EQ(timer.recorded.size(), c.runs ? 1u : 0u) << c.name;
    if (!c.runs || !mem.lastRun) continue;
    EXPECT_EQ((*timer.recorded[0].valori)["gradini"], 31) << c.name;
    EXPECT_EQ((*timer.recorded[0].valori)["pressione_del_sistema"], 0) << c.name;
    EXPECT_EQ((*timer.recorded[0].valori)["sotto_il_bersaglio"], 0) << c.name;
    // Nothing here can be freed: the run walks every step and ends refusing imports.
    EXPECT_EQ(mem.lastRun->steps,
              (std::vector<Step>{Step::rasterCaches, Step::hiddenLayerInk, Step::gpuSnapshots,
                                 Step::cpuImageUnload, Step::importRefusal}))
        << c.name;
    EXPECT_EQ(mem.lastRun->bytesBefore, std::int64_t(kWide) * (kBudgetRows + 1) * 4);
    EXPECT_EQ(mem.lastRun->targetBytes, 285'212'672);
  }
}

TEST(DesignScreenMemoryBudget, OsPressureUnloadsImagesOnlyWhenIdleAndStillOverTheTarget) {
  const std::vector<Step> caches{Step::rasterCaches, Step::hiddenLayerInk, Step::gpuSnapshots};
  std::vector<Step> all = caches;
  all.push_back(Step::cpuImageUnload);
  all.push_back(Step::importRefusal);
  const struct {
    const char* name;
    int rows;
    bool drawing;
    std::vector<Step> steps;
    std::int64_t target;
  } cases[] = {
      {"idle, under the target", kTargetRows - 1, false, caches, 285'212'672},
      {"idle, over the target", kTargetRows + 1, false, all, 285'212'672},
      {"drawing, over the target", kTargetRows + 1, true, caches, -1},
  };
  for (const auto& c : cases) {
    RecordingTimer timer;
    PhoneFixture f(c.rows);
    if (c.drawing) f.state._drawingPointerId = 1;
    awaitVoid(f.budget()._memBudgetOnOsPressure());
    const auto& run = f.budget()._mem().lastRun;
    ASSERT_TRUE(run.has_value()) << c.name;
    EXPECT_EQ(run->steps, c.steps) << c.name;
    EXPECT_EQ(run->targetBytes, c.target) << c.name;
    EXPECT_EQ(f.budget()._mem().importsRefused, c.steps.size() == 5) << c.name;
    // The run reaches the timing recorder: its steps as bits, asked for by the system.
    ASSERT_EQ(timer.recorded.size(), 1u) << c.name;
    const MisuraDiTempi& m = timer.recorded[0];
    EXPECT_EQ(m.nome, QStringLiteral("misura.memoria")) << c.name;
    EXPECT_EQ((*m.valori)["gradini"], c.steps.size() == 5 ? 31 : 7) << c.name;
    EXPECT_EQ((*m.valori)["pressione_del_sistema"], 1) << c.name;
    EXPECT_EQ((*m.valori)["sotto_il_bersaglio"], c.target >= run->bytesAfter ? 1 : 0) << c.name;
    EXPECT_EQ((*m.valori)["liberati_mb"], 0) << c.name;
  }
}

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
  f.budget()._mem().importsRefused = true;
  EXPECT_FALSE(await(f.budget()._memBudgetRunLadder(QStringLiteral("over_limit"))).has_value());
  // Nothing changed: no last run, the refusal stands, the running run keeps its flag.
  EXPECT_FALSE(f.budget()._mem().lastRun.has_value());
  EXPECT_TRUE(f.budget()._mem().importsRefused);
  EXPECT_TRUE(f.budget()._mem().ladderRunning);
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
      {"the engine mirror holds these very pixels",
       [](MemoryFixture& f, ImageElement& e) {
         f.state._metalDocImagePixels.insert(e.id, e.image->cacheKey());
       },
       true, false, true},
      {"the engine mirror holds older pixels",
       [](MemoryFixture& f, ImageElement& e) {
         f.state._metalDocImagePixels.insert(e.id, e.image->cacheKey() + 1);
       },
       true, false, false},
      {"detached from the engine while erased",
       [](MemoryFixture& f, ImageElement& e) {
         f.state._metalDocImagePixels.insert(e.id, e.image->cacheKey());
         f.state._metalDocLiveEditImages.insert(e.id);
       },
       true, false, false},
      {"selected",
       [](MemoryFixture& f, ImageElement& e) { CanvasStateAccessors(f.state)._selectedImageId(e.id); }, true,
       true, false},
      {"live on the CPU", [](MemoryFixture&, ImageElement& e) { e.liveOnCpu = true; }, true, true, false},
      {"never written to a blob", [](MemoryFixture&, ImageElement& e) { e.image = e.image->copy(); }, true,
       true, false},
      // Last written into another project's folder, as a save to the portfolio does.
      {"its blob is not in the editor's folder",
       [](MemoryFixture& f, ImageElement&) {
         QFile::remove(f.bundle.filePath(QStringLiteral("images/a.png")));
       },
       true, true, false},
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
