// The workspace chrome after an edit: the layer panel of 200 layers after one opacity
// change, its rows updated in place beside a panel built from nothing, and how many rows
// each way creates.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/unified_layer_panel.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"

namespace {

using orv::ui::LayerInfo;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

void BM_LayerPanelAfterOneOpacityChange(benchmark::State& state) {
  const int layers = int(state.range(0));
  orv::ProviderContainer container(
      {orv::ui::canvasHostConfigProvider.overrideWithValue(orv::ui::CanvasHostConfig{})});
  orv::ManualTimerService timers;
  orv::NoHaptics haptics;
  const auto bridge = container.read(orv::ui::designScreenBridgeProvider);
  for (int i = 0; i < layers; ++i) {
    LayerInfo row;
    row.id = QStringLiteral("l%1").arg(i);
    row.name = QStringLiteral("Layer %1").arg(i + 1);
    row.blendMode = QStringLiteral("normal");
    row.isActive = i == layers - 1;
    bridge->layers.push_back(row);
  }
  orv::ui::UnifiedLayerPanel panel(container, timers, haptics, {});
  const auto epoch = container.notifier(orv::ui::unifiedSelectionEpochProvider);
  orv::bench::SideBySide sides;
  int step = 0;
  int rowsMadeInPlace = 0;
  for (auto _ : state) {
    const double opacity = (++step % 100) / 100.0;
    bridge->layers[0].opacity = opacity;
    const int before = panel.cardsBuilt();
    const auto updateStart = Clock::now();
    epoch->setState(epoch->state() + 1);
    const double update = seconds(updateStart);
    rowsMadeInPlace += panel.cardsBuilt() - before;
    const QString shown = panel.card(QStringLiteral("l0"))->subtitle();
    if (!orv::bench::didWork(state, shown.endsWith(QStringLiteral("%1%").arg(step % 100)), "row not updated"))
      break;
    const auto rebuildStart = Clock::now();
    orv::ui::UnifiedLayerPanel fresh(container, timers, haptics, {});
    const double rebuild = seconds(rebuildStart);
    if (!orv::bench::didWork(state, fresh.cardsBuilt() == layers, "fresh panel without every row")) break;
    sides.add(state, update, rebuild);
  }
  state.counters["rows_made_per_update"] = double(rowsMadeInPlace) / double(state.iterations());
  sides.report(state, "diffed_update", "full_rebuild");
}
BENCHMARK(BM_LayerPanelAfterOneOpacityChange)
    ->Arg(200)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
