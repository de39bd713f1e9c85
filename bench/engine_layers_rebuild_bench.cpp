// Every layer's ink of a 50-layer sheet rebuilt on the engine road, as the editor does once a
// project has opened (all layers marked and synced in one run), beside the engine replaying
// the same layers from replay blobs built beforehand: the part of the run that must stay with
// the engine. The subject's wall time and its main thread's CPU time are reported; the gap
// to the peer is the editor's own work on the user-interface thread (building each stroke's
// samples). Every iteration checks that each layer holds ink and, byte for byte, what the
// peer's replay of it leaves. Run under a display (xvfb-run).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/editor_roads.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"

namespace {

using namespace orv;
using namespace orv::ui;

constexpr int kLayers = 50;

std::vector<std::uint8_t> pixelsOf(MetalGpuBackend& backend, const DesignLayer& layer) {
  std::optional<GpuLayerPixels> pixels = backend.layerPixels(layer.id.toStdString());
  return pixels ? std::move(pixels->bgra) : std::vector<std::uint8_t>{};
}

void BM_EveryLayerRebuiltBesidePrebuiltBlobs(benchmark::State& state) {
  if (!bench::engineContextOrSkip(state)) return;
  const bench::EngineRoadHost host;
  bench::Road road(host.host(), bench::RoadSheet{.layers = kLayers, .paperMm = std::nullopt});
  if (!bench::didWork(state, road.ready(), "the engine view did not show the sheet")) return;
  DesignScreenState& s = *road.state;
  const std::shared_ptr<MetalGpuBackend> backend = DesignScreenMetalCheckpoint(s)._gpuBackend();
  if (!bench::didWork(state, backend != nullptr, "no engine backend")) return;
  const std::vector<DesignLayerPtr> layers = CanvasStateAccessors(s)._docLayers()->items();
  const RigiocoDeiTratti builder = DesignScreenMetalDocument(s)._rigiocoVivo();
  std::vector<std::vector<std::uint8_t>> blobs;
  for (const DesignLayerPtr& layer : layers)
    blobs.push_back(DesignScreenMetalDocument::_codaInUnLotto(builder, true, *layer, 0, 0, {})
                        .value_or(std::vector<std::uint8_t>{}));
  bench::SideBySide pair;
  double mainThreadCpu = 0;
  double peerCpu = 0;
  for (auto _ : state) {
    const bench::WallAndThread rebuild = bench::wallAndThreadOf([&] {
      DesignScreenMetalDocSync sync(s);
      sync._metalDocMarkAllDirty();
      sync._metalDocRunSync();
    });
    std::vector<std::vector<std::uint8_t>> rebuilt;
    for (const DesignLayerPtr& layer : layers) rebuilt.push_back(pixelsOf(*backend, *layer));
    bool replayed = true;
    const bench::WallAndThread peer = bench::wallAndThreadOf([&] {
      for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string id = layers[i]->id.toStdString();
        backend->layerClear(id);
        replayed = !blobs[i].empty() && backend->strokeReplayBatch(blobs[i], id, 0) && replayed;
      }
      backend->present();
    });
    bool same = replayed && s._metalDocDirtyIds.isEmpty() && !s._metalDocAllDirty;
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const std::vector<std::uint8_t> expected = pixelsOf(*backend, *layers[i]);
      same =
          same && bench::anyCoveredPixel(expected) && bench::largestByteDifference(rebuilt[i], expected) == 0;
    }
    if (!bench::didWork(state, same,
                        "a layer was not rebuilt, holds no ink or differs from its blob's replay"))
      break;
    pair.add(state, rebuild.wall, peer.wall);
    mainThreadCpu += rebuild.thread;
    peerCpu += peer.thread;
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["main_thread_rebuild_us"] = mainThreadCpu / n * 1e6;
  state.counters["main_thread_peer_us"] = peerCpu / n * 1e6;
  pair.report(state, "rebuild_every_layer", "replay_prebuilt_blobs");
  state.counters["layers"] = static_cast<double>(layers.size());
}
BENCHMARK(BM_EveryLayerRebuiltBesidePrebuiltBlobs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
