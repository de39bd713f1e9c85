// The body lessons' costs, each beside a peer:
// - one paint of the lesson view over a 50k-triangle body at 800 × 450 while it turns
//   (projection, light, zone tints, lesson rings as strips inserted among the triangles, one
//   triangle list rasterised on the CPU), against the 16.7 ms of a frame while dragging and
//   beside the same body drawn by OpenGL 3.3 into a framebuffer (llvmpipe without a GPU);
// - the side lesson's paint of the built-in body, and its sight-line overlay alone, with the
//   sight lines kept per mesh, beside the same computing the skeleton and the sight lines
//   again each time. Finding the sight lines takes three passes over the body's 6,095 vertices,
//   about a tenth of a millisecond beside a paint of several, so the whole paint gains little
//   from the cache; the overlay pair shows what the cache itself saves.
// - the side lesson's repaint while nothing it shows changes (the page scrolled, the window
//   uncovered), the lit body taken from the picture the plate keeps (CorpoInCache, keyed by
//   everything the body is painted from) beside the body painted again; the sight lines are
//   drawn over it each time on both sides. A turning body changes the key at every paint, so
//   this pair says nothing about the paints above.
// Run under a display for the OpenGL side (xvfb-run on a machine without one).

#include <benchmark/benchmark.h>

#include <tuple>

#include "bench/bench_work_check.h"
#include "bench/corpo_gl_di_prova.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_vista.h"
#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::bench {
namespace {

using namespace orv::ui;

constexpr QSize kVista(800, 450);
constexpr std::uint32_t kColore = 0xFF2563EB;
constexpr std::uint32_t kSfondo = 0xFFF8FAFC;
// 2 × 159² = 50,562 triangles.
constexpr int kLato = 160;

// One paint: answers whether the body was drawn, and how many strips came with it.
bool dipingi(const MagliaGlb& corpo, const CameraMaglia& camera, const QImage& pelle,
             const std::vector<LineaSulCorpo>& linee, const std::vector<std::int8_t>& zone,
             const TinteZone& tinte, const TinteZone& semplici, QImage& quadro, std::size_t& vertici) {
  const ProiezioneMaglia proiezione = proiettaMaglia(camera, QSizeF(kVista), corpo);
  const PuntoAVideo proietta = [&](double x, double y, double z) {
    return puntoAVideo(corpo, QSizeF(kVista), camera, x, y, z);
  };
  const std::optional<CanvasVertices> lista = verticiConZone(
      kColore, linee, corpo, pelle.size(), proiezione, proietta, 2.7, nullptr, tinte, semplici, {}, zone);
  QPainterCanvas canvas(quadro);
  canvas.drawRect(QRectF(QPointF(0, 0), QSizeF(kVista)), CanvasPaint::fill(kSfondo, CanvasBlendMode::src));
  if (!lista) return false;
  CanvasPaint pittura = CanvasPaint::layer(1.0);
  pittura.filterQuality = CanvasFilterQuality::medium;
  canvas.drawVertices(*lista, pelle, pittura);
  vertici = lista->positions.size() - proiezione.triangoli.size();
  return true;
}

void BM_LessonPaint_Cpu50k(benchmark::State& state) {
  const MagliaGlbPtr corpo = ellissoide(kLato);
  const QImage pelle = pelleDiProva(1024);
  // Zones by band of rows, a ring every 10 rows.
  std::vector<std::int8_t> zone(corpo->vertexCount());
  for (std::size_t v = 0; v < zone.size(); ++v) zone[v] = std::int8_t((v / kLato / 6) % kZoneCorpo);
  std::vector<LineaSulCorpo> linee;
  for (int riga = 10; riga < kLato - 10; riga += 10) {
    LineaSulCorpo anello;
    for (int j = 0; j < kLato; ++j) anello.vertici.push_back(riga * kLato + j);
    linee.push_back(anello);
  }
  const auto [tinte, semplici] = tabelleDelleTinte(ZonaCorpo::pancia, kColore, tintaPieghe(kColore));
  QImage quadro(kVista, QImage::Format_ARGB32_Premultiplied);
  CameraMaglia camera{0.25, -0.08, 1};
  std::size_t strisce = 0;
  for (auto _ : state) {
    camera = camera.gira(0.01, 0);
    if (!didWork(state, dipingi(*corpo, camera, pelle, linee, zone, tinte, semplici, quadro, strisce),
                 "no body drawn"))
      break;
    if (!didWork(state, strisce > 0, "no lesson line drawn")) break;
  }
  didWork(state, quadro.pixel(kVista.width() / 2, kVista.height() / 2) != kSfondo,
          "the centre is background");
  state.counters["triangles"] = double(corpo->triangleCount());
  state.counters["strip_vertices"] = double(strisce);
}

void BM_LessonPaint_OpenGl50k(benchmark::State& state) {
  disegnaInOpenGl(state, ellissoide(kLato), kVista);
}

// The built-in body with its skin, its zones and the side lesson's tint tables.
struct CorpoDelLato {
  CorpoDelLato() {
    if (!corpo || !corpo->haOssa()) return;
    zone = std::make_shared<const std::vector<std::int8_t>>(zoneDelCorpo(*corpo));
    const TintaDellaLezione tinta = [](ZonaCorpo z) -> std::optional<TintaZona> {
      return tintaLato(z, kColore);
    };
    std::tie(tinte, semplici) = tabelleDelleTinte(std::nullopt, kColore, tinta);
  }
  // False, failing the benchmark, without the body's file or its bones.
  bool pronto(benchmark::State& state) const {
    return didWork(state, zone != nullptr, "no built-in body with its skin");
  }
  MagliaGlbPtr corpo = corpoIncorporato();
  QImage pelle = pelleDiProva(1024);
  ListaZone zone;
  TinteZone tinte{}, semplici{};
};

// Draws the side plate's sight lines over `canvas`, kept per mesh in `sguardi` or found again
// from the skeleton; false, failing the benchmark, when there are not the two.
bool sguardiSopra(benchmark::State& state, Canvas& canvas, const MagliaGlb& corpo, const CameraMaglia& camera,
                  SguardiInCache& sguardi, bool tenuti) {
  const std::vector<SguardoSulBraccio> nuovi =
      tenuti ? std::vector<SguardoSulBraccio>{} : chiGuardaIlBraccio(corpo);
  const std::vector<SguardoSulBraccio>& usati = tenuti ? sguardi.per(corpo) : nuovi;
  if (!didWork(state, usati.size() == 2, "no sight lines")) return false;
  disegnaChiGuarda(canvas, QSizeF(kVista), corpo, camera, kColore, usati);
  return true;
}

// The side plate's paint of the built-in body (or, `soloSopra`, its overlay alone); `cache`
// keeps its sight lines, else they are found again from the skeleton each time.
void latoDelCorpo(benchmark::State& state, bool cache, bool soloSopra) {
  const CorpoDelLato lato;
  if (!lato.pronto(state)) return;
  const MagliaGlbPtr& corpo = lato.corpo;
  QImage quadro(kVista, QImage::Format_ARGB32_Premultiplied);
  CameraMaglia camera{0.25, -0.08, 1};
  SguardiInCache sguardi;
  std::size_t strisce = 0;
  for (auto _ : state) {
    camera = camera.gira(0.005, 0);
    if (!soloSopra && !didWork(state,
                               dipingi(*corpo, camera, lato.pelle, {}, *lato.zone, lato.tinte, lato.semplici,
                                       quadro, strisce),
                               "no body drawn"))
      break;
    QPainterCanvas canvas(quadro);
    if (!sguardiSopra(state, canvas, *corpo, camera, sguardi, cache)) break;
  }
  state.counters["sight_lines_computed"] = double(cache ? sguardi.calcolati() : state.iterations());
}

void BM_SidePlatePaint_SightLinesKept(benchmark::State& state) {
  latoDelCorpo(state, true, false);
}

void BM_SidePlatePaint_SightLinesEachPaint(benchmark::State& state) {
  latoDelCorpo(state, false, false);
}

void BM_SidePlateOverlay_SightLinesKept(benchmark::State& state) {
  latoDelCorpo(state, true, true);
}

void BM_SidePlateOverlay_SightLinesEachPaint(benchmark::State& state) {
  latoDelCorpo(state, false, true);
}

// The side plate repainted at one camera: `tenuto` takes the lit body from the kept picture,
// else paints it again, as a frame does with and without CorpoInCache; both draw the sight
// lines over a copy, kept per mesh or (`sguardiTenuti` false) found again from the skeleton,
// and the last frames of the two sides must be the same pixels.
void latoFermo(benchmark::State& state, bool tenuto, bool sguardiTenuti = true) {
  const CorpoDelLato lato;
  if (!lato.pronto(state)) return;
  const MagliaGlbPtr& corpo = lato.corpo;
  const QImage& pelle = lato.pelle;
  const CameraMaglia camera{0.25, -0.08, 1};
  // The view keeps its projection while the camera stays.
  const ProiezioneMaglia proiezione = proiettaMaglia(camera, QSizeF(kVista), *corpo);
  const PuntoAVideo proietta = [&](double x, double y, double z) {
    return puntoAVideo(*corpo, QSizeF(kVista), camera, x, y, z);
  };
  const auto dipingiCorpo = [&](Canvas& canvas) {
    const std::optional<CanvasVertices> lista =
        verticiConZone(kColore, {}, *corpo, pelle.size(), proiezione, proietta, 2.7, nullptr, lato.tinte,
                       lato.semplici, {}, *lato.zone);
    if (!lista) return;
    CanvasPaint pittura = CanvasPaint::layer(1.0);
    pittura.filterQuality = CanvasFilterQuality::medium;
    canvas.drawVertices(*lista, pelle, pittura);
  };
  SguardiInCache sguardi;
  CorpoInCache cache;
  QImage quadro;
  for (auto _ : state) {
    ChiaveDelCorpo chiave;
    chiave.maglia = corpo;
    chiave.pelle = pelle.cacheKey();
    chiave.zone = lato.zone;
    chiave.colore = kColore;
    chiave.camera = camera;
    chiave.misura = kVista;
    if (tenuto) {
      quadro = cache.per(std::move(chiave), dipingiCorpo);
    } else {
      quadro = QImage(kVista, QImage::Format_ARGB32_Premultiplied);
      quadro.fill(Qt::transparent);
      QPainterCanvas canvas(quadro);
      dipingiCorpo(canvas);
    }
    QPainterCanvas canvas(quadro);
    if (!sguardiSopra(state, canvas, *corpo, camera, sguardi, sguardiTenuti)) break;
    if (!didWork(state, qAlpha(quadro.pixel(kVista.width() / 2, kVista.height() / 2)) == 255,
                 "no body drawn"))
      break;
  }
  state.counters["bodies_painted"] = double(tenuto ? cache.dipinti() : state.iterations());
  state.counters["sight_lines_computed"] = double(sguardiTenuti ? sguardi.calcolati() : state.iterations());
  // The other side's frame, for the comparison.
  QImage altro(kVista, QImage::Format_ARGB32_Premultiplied);
  altro.fill(Qt::transparent);
  {
    QPainterCanvas canvas(altro);
    dipingiCorpo(canvas);
    disegnaChiGuarda(canvas, QSizeF(kVista), *corpo, camera, kColore, sguardi.per(*corpo));
  }
  didWork(state, altro == quadro, "the kept picture differs from a paint from nothing");
}

void BM_SidePlateRepaint_BodyKept(benchmark::State& state) {
  latoFermo(state, true);
}

void BM_SidePlateRepaint_BodyPaintedAgain(benchmark::State& state) {
  latoFermo(state, false);
}

// The plate at rest as a frame draws it now, its body kept: the sight lines kept per mesh
// (BM_SidePlateRepaint_BodyKept) beside found again from the skeleton at every paint.
void BM_SidePlateRepaint_BodyKeptSightLinesFoundAgain(benchmark::State& state) {
  latoFermo(state, true, false);
}

BENCHMARK(BM_LessonPaint_Cpu50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LessonPaint_OpenGl50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidePlatePaint_SightLinesKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidePlatePaint_SightLinesEachPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidePlateOverlay_SightLinesKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidePlateOverlay_SightLinesEachPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidePlateRepaint_BodyKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidePlateRepaint_BodyPaintedAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidePlateRepaint_BodyKeptSightLinesFoundAgain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv::bench
