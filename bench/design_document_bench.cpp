// Copying a large layer stack (50 layers x 2000 strokes x 200 points) as undo snapshots and
// panel duplicates, and publishing the document revisions of a frame with 10,000 reports.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_work_check.h"
#include "orv_canvas_ui/src/features/design/document/document_controller.h"
#include "orv_design_core/src/model/design_layer.h"

namespace {

std::vector<orv::DesignLayerPtr> pila(int layers, int strokes, int points) {
  std::vector<orv::StrokePoint> campioni;
  campioni.reserve(points);
  for (int i = 0; i < points; ++i) campioni.emplace_back(QPointF(i, i * 0.5), 0.7, 0.1, 0.2);
  std::vector<orv::DesignLayerPtr> out;
  for (int l = 0; l < layers; ++l) {
    auto layer = std::make_shared<orv::DesignLayer>(orv::DesignLayer{.name = "L"});
    layer->strokes.reserve(strokes);
    for (int s = 0; s < strokes; ++s) {
      layer->strokes.push_back(std::make_shared<orv::DrawStroke>(
          orv::DrawStroke{.points = campioni, .color = 0xFF000000, .width = 3}));
    }
    out.push_back(std::move(layer));
  }
  return out;
}

void BM_CopyStructure(benchmark::State& state) {
  const auto layers = pila(50, 2000, 200);
  for (auto _ : state) {
    size_t copied = 0;
    for (const auto& l : layers) copied += l->copyStructure()->strokes.size();
    if (!orv::bench::didWork(state, copied == 50 * 2000, "the layers were not copied")) break;
  }
  state.SetItemsProcessed(state.iterations() * 50 * 2000 * 200);
}
BENCHMARK(BM_CopyStructure)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DuplicateShallow(benchmark::State& state) {
  const auto layers = pila(50, 2000, 200);
  for (auto _ : state) {
    size_t copied = 0;
    for (const auto& l : layers) copied += l->duplicateShallow()->strokes.size();
    if (!orv::bench::didWork(state, copied == 50 * 2000, "the layers were not duplicated")) break;
  }
  state.SetItemsProcessed(state.iterations() * 50 * 2000);
}
BENCHMARK(BM_DuplicateShallow)->Unit(benchmark::kMillisecond);

void BM_RevisionsOfOneFrame(benchmark::State& state) {
  orv::ManualFrameScheduler scheduler;
  orv::ui::DocumentController controller(&scheduler);
  controller.build();
  int pubblicazioni = 0;
  orv::ListenerSubscription sub(controller, [&] { ++pubblicazioni; });
  const int reports = static_cast<int>(state.range(0));
  orv::ListenerSubscription frame = scheduler.addPersistentFrameCallback([&] {
    const auto& doc = controller.document();
    for (int i = 0; i < reports; ++i) doc->markContentChanged();
  });
  for (auto _ : state) {
    const int before = pubblicazioni;
    scheduler.pumpFrame();
    if (!orv::bench::didWork(state, pubblicazioni > before, "the frame published nothing")) break;
  }
  state.counters["publishes_per_frame"] =
      benchmark::Counter(pubblicazioni, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * reports);
}
BENCHMARK(BM_RevisionsOfOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
