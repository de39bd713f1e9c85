// The workspace chrome after an edit: the layer panel of 200 layers after one opacity
// change, its rows updated in place beside a panel built from nothing, and how many rows
// each way creates; and the canvas overlay after one view change, as a share of a 60 Hz
// frame, with the widgets it makes per change.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <chrono>
#include <filesystem>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/pucks/floating_ink_puck_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/pucks/ink_puck_on_canvas.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/asset_store.h"
#include "platform/src/json/json.h"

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

// Ten floating sheets with their panels, the rail beside a layer selection and fifty ink
// pucks published, under one pan-and-zoom step.
void BM_OverlayAfterOneViewChange(benchmark::State& state) {
  orv::ProviderContainer container(
      {orv::ui::canvasHostConfigProvider.overrideWithValue(orv::ui::CanvasHostConfig{})});
  orv::ManualTimerService timers;
  orv::ManualFrameScheduler frames;
  orv::NoHaptics haptics;
  const auto bridge = container.read(orv::ui::designScreenBridgeProvider);
  QWidget window;
  window.resize(1600, 1000);
  auto* canvasBox = new QWidget(&window);
  canvasBox->setGeometry(100, 50, 1400, 900);
  bridge->viewportController =
      std::make_shared<orv::ValueNotifier<orv::ui::ViewMatrix>>(orv::ui::identityViewMatrix());
  bridge->canvasKey = std::make_shared<orv::WidgetKey>();
  bridge->canvasKey->attach(canvasBox);
  bridge->activeCanvasSize = {400, 560};
  for (int i = 0; i < 10; ++i) {
    bridge->floatingSheetOrigins[i] = QPointF(500.0 * i, 800);
    bridge->floatingSheetSizes[i] = QSizeF(300, 400);
  }
  for (int i = 0; i < 50; ++i)
    bridge->colorPucks.push_back({QStringLiteral("puck_%1").arg(i), 0xFF2040A0, QPointF(40.0 * i, 600)});
  bridge->selectionKind = orv::ui::UnifiedSelectionBridgeKind::layer;
  bridge->railSceneAnchor = QPointF(300, 300);
  bridge->railHeight = 400;
  orv::ui::CanvasWidgetOverlay overlay({container, frames, timers, haptics, {}}, &window);
  overlay.setGeometry(window.rect());
  orv::ui::FloatingInkPuckOverlay pucks(orv::ui::FloatingInkPuckOverlay::Kind::color, container, timers,
                                        &window);
  pucks.setGeometry(window.rect());
  window.show();
  overlay.rebuild();
  frames.pumpFrame();
  if (!orv::bench::didWork(state, overlay.rail() && overlay.placed(QStringLiteral("tp_float_9")),
                           "chrome not built"))
    return;
  constexpr double kFrame = 1.0 / 60;
  int step = 0;
  int widgetsMade = 0;
  double spent = 0;
  for (auto _ : state) {
    ++step;
    orv::ui::ViewMatrix m = orv::ui::identityViewMatrix();
    m[0] = m[5] = 1 + (step % 10) * 0.05;
    m[12] = -step % 200;
    const int before = overlay.controlsBuilt() + pucks.pucksBuilt();
    const QPointF was = overlay.placed(QStringLiteral("lp_float_3"))->pos();
    const auto start = Clock::now();
    bridge->viewportController->setValue(m);
    const double took = seconds(start);
    widgetsMade += overlay.controlsBuilt() + pucks.pucksBuilt() - before;
    const bool moved = overlay.placed(QStringLiteral("lp_float_3"))->pos() != was &&
                       pucks.puck(QStringLiteral("puck_49"))->isVisible();
    if (!orv::bench::didWork(state, moved, "chrome not moved")) break;
    state.SetIterationTime(took);
    spent += took;
  }
  state.counters["widgets_made_per_frame"] = double(widgetsMade) / double(state.iterations());
  state.counters["ratio"] = spent / double(state.iterations()) / kFrame;
}
BENCHMARK(BM_OverlayAfterOneViewChange)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication app(argc, argv);
  // The editor's own string table, so the panels read as they do in the studio.
  orv::AssetStore::instance().setRoot(std::filesystem::path(ORV_BENCH_SOURCE_ROOT) / "assets");
  orv::ui::S::makeCurrent(std::make_shared<const orv::ui::S>(
      QStringLiteral("it"), orv::ui::S::_loadBundle(QStringLiteral("it")), std::vector<orv::Json>{}));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
