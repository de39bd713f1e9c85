// Rebuilding one layer's engine ink after a stroke: a layer of 10,000 strokes restored from
// its checkpoint with a 32-stroke tail in one blob, beside the full blob replay of all its
// strokes and beside stroke-by-stroke live calls (of the tail alone, so the run ends); and a
// full sync of 10 layers beside the 16.7 ms frame. Every iteration reads the layers' pixels
// back (untimed): a restore must leave the full replay's ink byte for byte, the blob's ink
// must cover the pixels the live calls' ink covers, and a sync must leave on every layer, byte
// for byte, what its strokes leave replayed one blob a stroke; the ratio comes last. Run
// under a display (xvfb-run).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/gpu_bench_context.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_incremental_sync.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"
#include "orv_metal_canvas/src/metal_stroke_batch_codec.h"

namespace {

using namespace orv;
using namespace orv::ui;

constexpr int kStrokes = 10'000;
constexpr int kTail = 32;
constexpr double kFrameSeconds = 1.0 / 60;

DrawStrokePtr wave(int i) {
  auto s = std::make_shared<DrawStroke>();
  s->color = 0xFF000000u | static_cast<quint32>(i * 2654435761u & 0xFFFFFF);
  s->width = 2;
  const double y = 20 + (i * 7) % 560;
  for (int k = 0; k < 24; ++k) s->points.emplace_back(QPointF(10 + k * 16, y + (k % 2) * 6), 0.8);
  return s;
}

// A layer's pixels as the engine holds them; empty when it gives none.
std::vector<std::uint8_t> pixelsOf(MetalGpuBackend& backend, const DesignLayer& layer) {
  std::optional<GpuLayerPixels> pixels = backend.layerPixels(layer.id.toStdString());
  return pixels ? std::move(pixels->bgra) : std::vector<std::uint8_t>{};
}

// Two pictures that show ink and agree byte for byte.
bool sameInk(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  return bench::anyCoveredPixel(a) && bench::largestByteDifference(a, b) == 0;
}

// The engine as the studio's own in-process host, as the studio runs it: the brush bridge
// sends a stroke's brush only while that host is the process's.
struct Engine {
  Engine()
      : host(std::make_shared<NativoMotoreUnico>()),
        controller(std::make_shared<metal::MetalCanvasController>(host)) {
    metal::MetalCanvasController::usaNativoInterno(host);
    controller->initialize(800, 600);
  }
  ~Engine() {
    controller->dispose();
    metal::MetalCanvasController::usaNativoInterno(nullptr);
  }
  std::shared_ptr<NativoMotoreUnico> host;
  metal::MetalCanvasControllerPtr controller;
  MetalGpuBackend backend{controller};
  RigiocoDeiTratti builder{std::make_shared<const metal::MetalCanvasGeometry>(400, 300, 1), QString(), 0};

  bool replay(const DesignLayer& layer, std::size_t from, std::size_t to = SIZE_MAX) {
    std::vector<metal::MetalReplayStroke> list;
    for (std::size_t i = from; i < std::min(to, layer.strokes.size()); ++i)
      list.push_back(
          builder.lottoDelTratto(*layer.strokes[i], *builder.configDelLotto(*layer.strokes[i]), true, false));
    return backend.strokeReplayBatch(metal::MetalStrokeBatchCodec::encode(list, true), layer.id.toStdString(),
                                     0);
  }
  void live(const DesignLayer& layer, std::size_t from) {
    for (std::size_t i = from; i < layer.strokes.size(); ++i) {
      builder.applicaPennello(*controller, *layer.strokes[i]);
      controller->beginStroke();
      for (const auto& piece : aPezziDa512(builder.campioni(*layer.strokes[i], false)))
        controller->appendPointerSamples(piece);
      controller->endStroke();
    }
  }
};

DesignLayerPtr longLayer(int strokes) {
  auto layer = std::make_shared<DesignLayer>();
  for (int i = 0; i < strokes; ++i) layer->strokes.push_back(wave(i));
  return layer;
}

void BM_CheckpointResyncBesideFullReplay(benchmark::State& state) {
  if (!bench::contestoPerBenchmark()) return state.SkipWithError("no OpenGL 3.3: run under a display");
  Engine e;
  const DesignLayerPtr layer = longLayer(kStrokes);
  e.backend.layerSync(layer->id.toStdString(), {GpuLayerEntry{layer->id.toStdString()}});
  MetalLayerCheckpoints checkpoints;
  if (!bench::didWork(state, e.replay(*layer, 0), "replay refused")) return;
  refreshMetalLayerCheckpoint(
      e.backend, checkpoints, [] { return true; }, *layer);
  for (int i = 0; i < kTail; ++i) layer->strokes.push_back(wave(kStrokes + i));
  bench::SideBySide pair;
  for (auto _ : state) {
    bool done = false;
    const double fromCheckpoint = bench::glSecondsOf([&] {
      const MetalLayerResyncPlan plan = prepareMetalLayerResync(e.backend, checkpoints, *layer);
      done = plan.s == kStrokes && e.replay(*layer, plan.s);
    });
    const std::vector<std::uint8_t> restored = pixelsOf(e.backend, *layer);
    const double full = bench::glSecondsOf([&] {
      e.backend.layerClear(layer->id.toStdString());
      done = done && e.replay(*layer, 0);
    });
    if (!bench::didWork(state, done, "restore or replay refused")) return;
    if (!bench::didWork(state, sameInk(restored, pixelsOf(e.backend, *layer)),
                        "the checkpoint and its tail differ from the full replay"))
      return;
    pair.add(state, fromCheckpoint, full);
  }
  pair.report(state, "checkpoint_tail", "full_blob");
}
BENCHMARK(BM_CheckpointResyncBesideFullReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TailInOneBlobBesideLiveCalls(benchmark::State& state) {
  if (!bench::contestoPerBenchmark()) return state.SkipWithError("no OpenGL 3.3: run under a display");
  Engine e;
  const DesignLayerPtr layer = longLayer(kTail);
  e.backend.layerSync(layer->id.toStdString(), {GpuLayerEntry{layer->id.toStdString()}});
  bench::SideBySide pair;
  int largestColour = 0;
  for (auto _ : state) {
    bool done = false;
    e.backend.layerClear(layer->id.toStdString());
    const double blob = bench::glSecondsOf([&] { done = e.replay(*layer, 0); });
    const std::vector<std::uint8_t> replayed = pixelsOf(e.backend, *layer);
    e.backend.layerClear(layer->id.toStdString());
    const double live = bench::glSecondsOf([&] { e.live(*layer, 0); });
    if (!bench::didWork(state, done, "replay refused")) return;
    const std::vector<std::uint8_t> drawn = pixelsOf(e.backend, *layer);
    // The same strokes cover the same pixels alike; the colours are compared too and their
    // largest difference is printed, not held against the run.
    const int coverage = bench::largestByteDifference(replayed, drawn, 3);
    largestColour = std::max(largestColour, bench::largestByteDifference(replayed, drawn));
    if (!bench::didWork(state, bench::anyCoveredPixel(replayed) && coverage == 0,
                        "the blob's ink covers other pixels than the live calls' ink"))
      return;
    pair.add(state, blob, live);
  }
  state.counters["largest_colour_byte_difference"] = largestColour;
  pair.report(state, "blob", "live_calls");
}
BENCHMARK(BM_TailInOneBlobBesideLiveCalls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FullSyncOfTenLayersBesideAFrame(benchmark::State& state) {
  if (!bench::contestoPerBenchmark()) return state.SkipWithError("no OpenGL 3.3: run under a display");
  Engine e;
  std::vector<DesignLayerPtr> layers;
  std::vector<GpuLayerEntry> entries;
  for (int i = 0; i < 10; ++i) {
    layers.push_back(longLayer(50));
    entries.push_back(GpuLayerEntry{layers.back()->id.toStdString()});
  }
  // What each layer must show: its strokes replayed one blob each.
  e.backend.layerSync(entries.front().id, entries);
  std::vector<std::vector<std::uint8_t>> expected;
  for (const DesignLayerPtr& l : layers) {
    bool replayed = true;
    for (std::size_t i = 0; i < l->strokes.size(); ++i) replayed = e.replay(*l, i, i + 1) && replayed;
    if (!bench::didWork(state, replayed, "replay refused")) return;
    expected.push_back(pixelsOf(e.backend, *l));
  }
  bench::SideBySide pair;
  for (auto _ : state) {
    bool done = true;
    const double sync = bench::glSecondsOf([&] {
      e.backend.layerSync(entries.front().id, entries);
      for (const DesignLayerPtr& l : layers) {
        e.backend.layerClear(l->id.toStdString());
        done = e.replay(*l, 0) && done;
      }
      e.backend.present();
    });
    if (!bench::didWork(state, done, "replay refused")) return;
    bool same = true;
    for (std::size_t i = 0; i < layers.size(); ++i)
      same = sameInk(pixelsOf(e.backend, *layers[i]), expected[i]) && same;
    if (!bench::didWork(state, same, "a synced layer shows no ink or not the ink of its strokes one by one"))
      return;
    pair.add(state, sync, kFrameSeconds);
  }
  pair.report(state, "sync_10_layers", "frame");
}
BENCHMARK(BM_FullSyncOfTenLayersBesideAFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
