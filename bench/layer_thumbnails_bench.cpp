// The layer panel's thumbnails on the engine road, as an opened project makes them: every
// layer's thumbnail of a sheet of 20 inked layers made again, beside reading each layer's
// picture back from the engine once (what the thumbnails needed at the least while each was
// painted from its layer's whole picture). Each iteration checks that every layer got a
// thumbnail with ink in it and that the peer read every layer. Beside the time from the
// first thumbnail asked for to the last made, the main thread's CPU time in it: how long
// the editor could not answer.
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

// Some pixel of the thumbnail holds ink: every layer of the sheet is inked.
bool inked(const QImage& thumb) {
  for (int y = 0; y < thumb.height(); ++y)
    for (int x = 0; x < thumb.width(); ++x)
      if (qAlpha(thumb.pixel(x, y)) > 0) return true;
  return false;
}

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
  double mainThreadCpu = 0;
  for (auto _ : state) {
    const bench::WallAndThread thumbnails = bench::wallAndThreadOf([&] {
      DesignScreenLayerThumb thumbs(s);
      thumbs._invalidateAllLayerThumbs();
      thumbs._scheduleAllLayerThumbnails();
      for (int i = 0; i < 2000 && !s._layerThumbsPending.isEmpty(); ++i) road.settle();
    });
    std::size_t made = 0;
    for (const QImage& thumb : s._layerThumbs) made += inked(thumb) ? 1 : 0;
    const auto peerStart = std::chrono::steady_clock::now();
    const std::optional<InchiostroCotto> ink = inchiostroGiaSulMotore(
        *engine, CanvasStateAccessors(s)._docLayers()->items(), s._metalGeometry->scalaNativa());
    const double peer = bench::secondsSince(peerStart);
    if (!bench::didWork(state, made == layers && ink && static_cast<std::size_t>(ink->cache.size()) == layers,
                        "a layer got no inked thumbnail, or a layer was not read back"))
      break;
    pair.add(state, thumbnails.wall, peer);
    mainThreadCpu += thumbnails.thread;
  }
  state.counters["main_thread_every_thumbnail_us"] =
      mainThreadCpu / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())) * 1e6;
  pair.report(state, "every_thumbnail", "one_read_of_each_layer");
  state.counters["layers"] = static_cast<double>(layers);
}
BENCHMARK(BM_EveryLayerThumbnailBesideOneReadOfEachLayer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
