// Painting on the built-in body's skin through the UV paint controller, each beside a peer:
// - a 120 Hz pen across the body, one view sample per drained batch (map, stroke edges,
//   seam stitching, clipped engine stamps, present), against the 8.3 ms between two pen
//   events; counters: milliseconds per batch and mapper points per resampled view point
//   (bound: 1 + 8 probes + 2 per seam jump); the peer draws the same texels straight on an
//   engine canvas of the same size, with no mapping and no clip;
// - an undo over 200 recorded strokes (the canvas as kept after 196 strokes, and the three
//   after it painted again) against the time those strokes took live and against 100 ms;
// - the UV wire of 240,000 edges on a 2048² layout, beside QPainter::drawLines of the same
//   segments in one call (the ratio should stay within 1.2).
// Run under a display (xvfb-run on a machine without one).

#include <benchmark/benchmark.h>

#include <QLineF>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/gpu_bench_context.h"
#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_extract.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/tocchi_sulla_vista.h"
#include "orv_canvas_ui/src/services/bundled_mannequin_asset.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/async.h"

namespace orv::bench {
namespace {

using ui::ManichinoUvPaintController;

// The view's mapper, counting the points it maps.
class TocchiContati : public ui::TocchiSullaVista {
 public:
  using TocchiSullaVista::TocchiSullaVista;
  std::vector<float> mappa(const std::vector<float>& punti) const override {
    mappati += punti.size() / 2;
    return TocchiSullaVista::mappa(punti);
  }
  mutable std::size_t mappati = 0;
};

// The built-in body in a 600 × 800 view and a controller on the process's engine host.
struct Corpo {
  ManualTimerService timers;
  ui::MagliaInterna modello{timers};
  std::shared_ptr<TocchiContati> tocchi = std::make_shared<TocchiContati>(modello);
  ui::StencilUsdzController nativa;
  ManualFrameScheduler frames;
  std::unique_ptr<ManichinoUvPaintController> c;
  // Pen samples 8 px apart across the chest, from skin to skin.
  std::vector<QPointF> linea;

  bool apri() {
    ui::accendiMotoreUnico();
    ui::BundledMannequinAsset::dimenticaLeCache();
    if (!waitForTask(modello.caricaDalBundle())) return false;
    modello.misuraRiquadro(QSizeF(600, 800));
    c = std::make_unique<ManichinoUvPaintController>(nativa, frames);
    c->usaMotore = true;
    c->tocchi = tocchi;
    waitForTask(tocchi->prepara());
    std::vector<float> riga;
    for (int x = 0; x < 600; x += 8) riga.insert(riga.end(), {float(x), 330.0f});
    const std::vector<float> uv = tocchi->mappa(riga);
    for (std::size_t i = 0; i < riga.size() / 2; ++i)
      if (uv[i * 3 + 2] >= 0.5f) linea.emplace_back(riga[i * 2], riga[i * 2 + 1]);
    return linea.size() > 10 && waitForTask(c->ensureSession());
  }
  ~Corpo() {
    c.reset();
    modello.dispose();
  }
  // The view points a stroke queues: each sample and the points resampled every 1.5 px
  // before it; each is mapped once, with up to 8 edge probes and 2 per seam jump.
  std::size_t puntiRicampionati() const {
    std::size_t n = 1;
    for (std::size_t i = 1; i < linea.size(); ++i)
      n += std::size_t(std::clamp(int(std::ceil(QLineF(linea[i - 1], linea[i]).length() / 1.5)), 1, 400));
    return n;
  }
  // One stroke; the number of batches drained.
  std::size_t tratto() {
    waitForTask(c->beginViewStroke(std::nullopt, 0xFF1E40AF, false, linea.front(), 12, 600));
    for (const QPointF& p : linea) {
      c->addViewSample(p, 0.8);
      frames.flushMicrotasks();
    }
    waitForTask(c->endViewStroke());
    return linea.size();
  }
};

void BM_PennaA120HzSulCorpo(benchmark::State& state) {
  if (!contestoPerBenchmark()) return state.SkipWithError("no OpenGL 3.3");
  Corpo corpo;
  if (!didWork(state, corpo.apri(), "the built-in body did not open")) return;
  std::size_t lotti = 0, puntiVista = 0;
  corpo.tocchi->mappati = 0;
  for (auto _ : state) {
    const std::size_t prima = corpo.c->tratti().size();
    lotti += corpo.tratto();
    if (!didWork(state, corpo.c->tratti().size() == prima + 1, "no stroke recorded")) return;
    state.PauseTiming();
    puntiVista += corpo.puntiRicampionati();
    waitForTask(corpo.c->annullaTratto());
    state.ResumeTiming();
  }
  state.counters["s_per_batch"] =
      benchmark::Counter(double(lotti), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["budget_ms"] = 1000.0 / 120;
  state.counters["mapped_per_point"] =
      double(corpo.tocchi->mappati) / double(std::max<std::size_t>(1, puntiVista));
}
BENCHMARK(BM_PennaA120HzSulCorpo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the same texels stamped straight on a 2048² engine canvas, one append a batch.
void BM_StessiTexelDrittiSulMotore(benchmark::State& state) {
  if (!contestoPerBenchmark()) return state.SkipWithError("no OpenGL 3.3");
  Corpo corpo;
  if (!didWork(state, corpo.apri(), "the built-in body did not open")) return;
  corpo.tratto();
  std::vector<metal::MetalPointerSample> texel;
  for (const StrokePoint& p : corpo.c->tratti().back()->points)
    if (!ManichinoUvPaintController::eMarcatore(p))
      texel.push_back({p.position().x(), p.position().y(), 0.8, 0, 0, 0});
  metal::MetalCanvasController tela;
  tela.initialize(2048, 2048);
  tela.setBrushConfig(QColor(0xFF1E40AF), GpuBrushKind::technicalPen, corpo.c->tratti().back()->width / 2);
  const std::size_t perLotto = std::max<std::size_t>(1, texel.size() / corpo.linea.size());
  std::size_t lotti = 0;
  for (auto _ : state) {
    tela.beginStroke();
    for (std::size_t i = 0; i < texel.size(); i += perLotto) {
      tela.appendPointerSamples(
          {texel.begin() + long(i), texel.begin() + long(std::min(texel.size(), i + perLotto))});
      tela.present();
      ++lotti;
    }
    tela.endStroke();
    state.PauseTiming();
    tela.clear();
    state.ResumeTiming();
  }
  tela.dispose();
  state.counters["s_per_batch"] =
      benchmark::Counter(double(lotti), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StessiTexelDrittiSulMotore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnnullaSuDuecentoTratti(benchmark::State& state) {
  if (!contestoPerBenchmark()) return state.SkipWithError("no OpenGL 3.3");
  Corpo corpo;
  if (!didWork(state, corpo.apri(), "the built-in body did not open")) return;
  const auto inizio = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) corpo.tratto();
  const double dalVivo =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count();
  if (!didWork(state, corpo.c->tratti().size() == 200, "the strokes were not recorded")) return;
  for (auto _ : state) {
    if (!didWork(state, waitForTask(corpo.c->annullaTratto()), "undo refused")) return;
    state.PauseTiming();
    waitForTask(corpo.c->ripristinaTratto());
    state.ResumeTiming();
  }
  state.counters["live_ms_200"] = dalVivo;
  state.counters["limit_ms"] = 100;
}
BENCHMARK(BM_AnnullaSuDuecentoTratti)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// 80,000 small triangles on a 400 × 200 grid of the texture: 240,000 edges, all drawn.
StencilMeshData reteDa240k() {
  std::vector<float> uv;
  std::vector<std::int32_t> idx;
  for (int r = 0; r < 200; ++r)
    for (int k = 0; k < 400; ++k) {
      const float u = (k + 0.1f) / 400, v = (r + 0.1f) / 200, d = 0.8f / 400;
      const auto base = std::int32_t(uv.size() / 2);
      uv.insert(uv.end(), {u, v, u + d, v, u, v + d});
      idx.insert(idx.end(), {base, base + 1, base + 2});
    }
  return {listaMaglia(std::vector<float>(uv.size() / 2 * 3)),
          listaMaglia(std::vector<float>{}),
          listaMaglia(std::move(uv)),
          listaMaglia(std::move(idx)),
          2048,
          2048};
}

void BM_ReteUv240kLati(benchmark::State& state) {
  const StencilMeshData dati = reteDa240k();
  QImage quadro(2048, 2048, QImage::Format_ARGB32_Premultiplied);
  int segmenti = 0;
  for (auto _ : state) {
    quadro.fill(Qt::white);
    QPainter p(&quadro);
    segmenti = ui::disegnaReteUv(p, dati, 2048, 2048).segmenti;
  }
  didWork(state, segmenti == 240000, "not every edge was drawn");
  state.counters["segments"] = segmenti;
}
BENCHMARK(BM_ReteUv240kLati)->Unit(benchmark::kMillisecond);

void BM_DrawLinesStessiSegmenti(benchmark::State& state) {
  const StencilMeshData dati = reteDa240k();
  std::vector<QLineF> linee;
  const std::vector<float>& uv = *dati.uvs;
  const std::vector<std::int32_t>& idx = *dati.indices;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      const std::size_t a = std::size_t(idx[t + e]), b = std::size_t(idx[t + (e + 1) % 3]);
      linee.emplace_back(uv[a * 2] * 2048.0, uv[a * 2 + 1] * 2048.0, uv[b * 2] * 2048.0,
                         uv[b * 2 + 1] * 2048.0);
    }
  QImage quadro(2048, 2048, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    quadro.fill(Qt::white);
    QPainter p(&quadro);
    QPen penna(QColor::fromRgba(0x59000000));
    penna.setWidthF(1.0);
    p.setPen(penna);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawLines(linee.data(), int(linee.size()));
  }
  didWork(state, linee.size() == 240000, "the segments were not made");
  state.counters["segments"] = double(linee.size());
}
BENCHMARK(BM_DrawLinesStessiSegmenti)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv::bench
