// The AI views of the workspace with 50 running jobs and 50 finished results: the loading
// bar's tiles and the results strip collected from the bridge and built, beside building as
// many plain labels, the least any list of them would cost; and the waiting pill's
// once-a-second rebuild of its title and bar.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/ai_loading_bar.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/pillola_attesa_ai.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/striscia_risultati_ai.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "platform/src/base/timer_service.h"

namespace {

using namespace orv;
using namespace orv::ui;
using Clock = std::chrono::steady_clock;

constexpr int kJobs = 50;
constexpr std::int64_t kNow = 1'766'100'000'000'000;

// `expected`: the seconds each job is expected to take.
void fill(DesignScreenBridge& b, int expected = 24) {
  for (int i = 0; i < kJobs; ++i) {
    AiJobBridgeItem running;
    running.jobId = QStringLiteral("run-%1").arg(i);
    running.label = QStringLiteral("Rosa %1").arg(i);
    running.progress = i % 100;
    running.startedAt = kNow - i * 1'000'000LL;
    running.expectedSeconds = expected;
    running.kind = i % 2 ? QStringLiteral("variante") : QStringLiteral("genera");
    b.projectRunningJobs.push_back(running);
    AiJobBridgeItem ready = running;
    ready.jobId = QStringLiteral("done-%1").arg(i);
    // Addresses no test server answers: the tiles start their downloads and show no picture.
    ready.imageUrl = QStringLiteral("https://127.0.0.1:9/ai/%1.png").arg(i);
    ready.progress = 100;
    b.projectReadyItems.push_back(ready);
  }
}

void BM_LoadingBarAndStripWithFiftyJobsAndFiftyResults(benchmark::State& state) {
  ManualTimerService timers{kNow};
  ProviderContainer container{
      std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  const auto bridge = container.read(designScreenBridgeProvider);
  fill(*bridge);
  orv::bench::SideBySide sides;
  for (auto _ : state) {
    const auto start = Clock::now();
    AiLoadingBarInputs in;
    in.timers = &timers;
    in.inCorso = bridge->projectRunningJobs;
    auto bar = std::make_unique<AiLoadingBar>(std::move(in));
    auto strip = std::make_unique<StrisciaRisultatiAi>(container, vociStriscia(*bridge));
    const double ours = orv::bench::secondsSince(start);
    const auto running = bar->findChildren<QWidget*>();
    const int tiles = static_cast<int>(std::count_if(
        running.begin(), running.end(), [](const QWidget* w) { return w->property("stato").isValid(); }));
    const bool lastTile =
        strip->findChild<QWidget*>(QStringLiteral("striscia-tessera-%1").arg(kJobs - 1)) != nullptr;
    if (!orv::bench::didWork(state, tiles == kJobs && lastTile, "not every job and result got its tile"))
      break;
    const auto peerStart = Clock::now();
    QWidget plain;
    auto* column = new QVBoxLayout(&plain);
    for (int i = 0; i < 2 * kJobs; ++i)
      column->addWidget(new QLabel(QStringLiteral("Rosa %1").arg(i), &plain));
    const double peer = orv::bench::secondsSince(peerStart);
    if (!orv::bench::didWork(state, plain.findChildren<QLabel*>().size() == 2 * kJobs, "no labels")) break;
    sides.add(state, ours, peer);
  }
  sides.report(state, "bar_and_strip", "plain_labels");
}
BENCHMARK(BM_LoadingBarAndStripWithFiftyJobsAndFiftyResults)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WaitingPillTick(benchmark::State& state) {
  ManualTimerService timers{kNow};
  ProviderContainer container{
      std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  const auto bridge = container.read(designScreenBridgeProvider);
  // 1000 s each: the pill's bar moves by one step (of 1000) at every tick.
  fill(*bridge, 1000);
  PillolaAttesaAiOverlay overlay(container, timers);
  overlay.resize(1280, 800);
  const auto* bar = overlay.findChild<QProgressBar*>(QStringLiteral("pillola-attesa-barra"));
  for (auto _ : state) {
    const int before = bar->value();
    const auto start = Clock::now();
    timers.advance(1'000'000);
    state.SetIterationTime(orv::bench::secondsSince(start));
    if (!orv::bench::didWork(state, !overlay.pillola()->isHidden() && bar->value() == before + 1,
                             "the tick did not move the pill on"))
      break;
  }
}
BENCHMARK(BM_WaitingPillTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
