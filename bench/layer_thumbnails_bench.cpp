// The layer panel's thumbnails on the engine road, as an opened project makes them: every
// layer's thumbnail of a sheet of 20 inked layers made again, beside reading each layer's
// picture back from the engine once (what the thumbnails need at the least). Each
// iteration checks that every layer got its thumbnail and that the peer read every layer.
// Run under a display (xvfb-run).

#include <benchmark/benchmark.h>

#include "bench/bench_work_check.h"
#include "bench/editor_roads.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"

namespace {

using namespace orv;
using namespace orv::ui;

void BM_EveryLayerThumbnailBesideOneReadOfEachLayer(benchmark::State& state) {
  if (!bench::engineContextOrSkip(state)) return;
  const bench::EngineRoadHost host;
  bench::Road road(host.host());
  if (!bench::didWork(state, road.ready(), "the engine view did not show the sheet")) return;
  DesignScreenState& s = *road.state;
  const std::shared_ptr<MotoreGpu> engine = DesignScreenMetalDocSync(s)._motoreUnicoDellaTela();
  if (!bench::didWork(state, engine != nullptr, "no engine")) return;
  const std::size_t layers = CanvasStateAccessors(s)._docLayers()->items().size();
  bench::SideBySide pair;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    DesignScreenLayerThumb thumbs(s);
    thumbs._invalidateAllLayerThumbs();
    thumbs._scheduleAllLayerThumbnails();
    for (int i = 0; i < 2000 && !s._layerThumbsPending.isEmpty(); ++i) road.settle();
    const double subject = bench::secondsSince(start);
    const std::size_t made = static_cast<std::size_t>(s._layerThumbs.size());
    const auto peerStart = std::chrono::steady_clock::now();
    const std::optional<InchiostroCotto> ink = inchiostroGiaSulMotore(
        *engine, CanvasStateAccessors(s)._docLayers()->items(), s._metalGeometry->scalaNativa());
    const double peer = bench::secondsSince(peerStart);
    if (!bench::didWork(state, made == layers && ink && static_cast<std::size_t>(ink->cache.size()) == layers,
                        "a layer got no thumbnail, or a layer was not read back"))
      break;
    pair.add(state, subject, peer);
  }
  pair.report(state, "every_thumbnail", "one_read_of_each_layer");
  state.counters["layers"] = static_cast<double>(layers);
}
BENCHMARK(BM_EveryLayerThumbnailBesideOneReadOfEachLayer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
