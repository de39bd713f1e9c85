// One publication of the editor to the workspace bridge over a heavy document (three sheets,
// the active one of 50 layers of 500 strokes of 200 points) beside one plain pass over the
// same points, the least any work that looked at the strokes would cost; and one switch of
// the workspace from a mounted project to a new blank one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_nav_controller.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace orv;
using namespace orv::ui;

double seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

DesignLayerPtr layerOf(int strokes, int points, int seed) {
  auto layer = std::make_shared<DesignLayer>();
  layer->name = QStringLiteral("L%1").arg(seed);
  for (int s = 0; s < strokes; ++s) {
    auto stroke = std::make_shared<DrawStroke>();
    stroke->width = 4;
    std::vector<StrokePoint> line;
    line.reserve(std::size_t(points));
    for (int p = 0; p < points; ++p) line.emplace_back(QPointF(p + seed, s * 0.5), 0.5);
    stroke->points = std::move(line);
    layer->strokes.push_back(stroke);
  }
  return layer;
}

DesignCanvasSheetPtr sheetOf(std::vector<DesignLayerPtr> layers, QPointF origin) {
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->sceneOrigin = origin;
  sheet->layers =
      std::make_shared<DesignLayerList>(std::make_shared<std::vector<DesignLayerPtr>>(std::move(layers)));
  return sheet;
}

// Every point's coordinates, once.
double plainPass(const DesignLayerList& layers) {
  double sum = 0;
  for (const DesignLayerPtr& layer : layers)
    for (const DrawStrokePtr& stroke : layer->strokes)
      for (const auto& point : stroke->points) sum += point.position().x() + point.position().y();
  return sum;
}

void BM_OnePublicationOfAHeavyDocument(benchmark::State& state) {
  orv::ManualFrameScheduler frames;
  orv::ProviderContainer container(
      {orv::frameSchedulerProvider.overrideWithValue(&frames),
       canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
       orv::preferencesProvider.overrideWithValue(
           std::shared_ptr<orv::Preferences>(std::make_shared<orv::MemoryPreferences>()))});
  DesignScreenState editor(designScreenServicesOf(container));
  CanvasStateAccessors a(editor);
  std::vector<DesignLayerPtr> heavy;
  for (int i = 0; i < 50; ++i) heavy.push_back(layerOf(500, 200, i));
  a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::vector<DesignCanvasSheetPtr>{
      sheetOf(std::move(heavy), {0, 0}), sheetOf({layerOf(3, 20, 0)}, {3000, 0}),
      sheetOf({layerOf(3, 20, 1)}, {6000, 0})}));
  editor._doc().setActiveSheetIndex(0);
  const auto bridge = container.read(designScreenBridgeProvider);
  const auto epoch = container.notifier(unifiedSelectionEpochProvider);
  const DesignLayerList& layers = *editor._doc().activeSheetLayers();
  orv::bench::SideBySide sides;
  for (auto _ : state) {
    const int before = epoch->state();
    bridge->layers.clear();
    const auto start = Clock::now();
    DesignScreenBridgeSelectionSync(editor)._syncUnifiedSelectionBridge();
    const double published = seconds(start);
    if (!orv::bench::didWork(state, epoch->state() == before + 1 && bridge->layers.size() == 50,
                             "publication without its rows"))
      break;
    const auto passStart = Clock::now();
    const double sum = plainPass(layers);
    const double pass = seconds(passStart);
    if (!orv::bench::didWork(state, sum > 0, "empty pass")) break;
    benchmark::DoNotOptimize(sum);
    sides.add(state, published, pass);
  }
  sides.report(state, "publication", "plain_pass");
}
BENCHMARK(BM_OnePublicationOfAHeavyDocument)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One switch from a mounted project to a new blank one, as "Nuovo progetto" on the portfolio
// asks it: the mounted project saved, its editor taken down, a frame, the session reset, and
// a new editor mounted and past its first frame. Frames are pumped by hand as fast as the
// switch asks for them, so the time is the switch's own work.
void BM_OneSwitchToABlankProject(benchmark::State& state) {
  QTemporaryDir dir;
  orv::ManualFrameScheduler frames;
  orv::ManualTimerService timers{1'700'000'000'000'000};
  ProjectBundleGc::clearRefCache();
  PortfolioNamespace::install({QStringLiteral("dev:prova"), CanvasPrincipalKind::device});
  orv::ProviderContainer container(
      {orv::frameSchedulerProvider.overrideWithValue(&frames),
       canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
       orv::preferencesProvider.overrideWithValue(
           std::shared_ptr<orv::Preferences>(std::make_shared<orv::MemoryPreferences>())),
       libraryDataRootProvider.overrideWithValue(std::filesystem::path(dir.path().toStdString()))});
  auto workspace = std::make_unique<UnifiedCanvasWorkspace>(
      container, nullptr, UnifiedCanvasWorkspaceOptions{.frames = &frames, .timers = &timers});
  workspace->resize(1200, 800);
  const auto settle = [&](const std::function<bool()>& done, int ms = 10'000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
      frames.pumpFrame();
      frames.flushMicrotasks();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return done();
  };
  const auto newEditorMounted = [&](DesignScreen* before) {
    return settle([&] {
      DesignScreen* editor = workspace->mountedEditor();
      return editor && editor != before && editor->state()._draftId.has_value();
    });
  };
  const auto newProject = [&] {
    workspace->portfolio()->findChild<QPushButton*>(QStringLiteral("portfolio_nuovo_disegno"))->click();
  };
  settle([] { return false; }, 50);
  newProject();
  if (orv::bench::didWork(state, newEditorMounted(nullptr), "the first project never mounted")) {
    for (auto _ : state) {
      DesignScreen* before = workspace->mountedEditor();
      timers.advance(1000);
      WorkspaceNavController(workspace->state())._flyToSection(WorkspaceMegaSection::portfolio);
      settle([] { return false; }, 20);
      const auto start = Clock::now();
      newProject();
      const bool switched = newEditorMounted(before);
      state.SetIterationTime(seconds(start));
      if (!orv::bench::didWork(state, switched, "the switch never mounted a new editor")) break;
    }
  }
  workspace.reset();
  settle([] { return false; }, 200);
  PortfolioNamespace::clear();
}
BENCHMARK(BM_OneSwitchToABlankProject)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
