// The limb tools on a limb of 300k triangles (a tapered tube 500 vertices round and 301
// rows along): the tape geometry (48 cuts) and the limb analysis (24 rings) each beside one
// plain pass over the same triangles that reads their vertices and their heights along the
// axis, the least any pass over the limb does (ratios: about 48 and 24 such passes, 58 and
// 29 with a fifth more allowed). The flattened limb's drawing at 4096 x 819, and a
// 3000 x 2000 design bent onto a curved limb at the 4096 cap (as every spread of the
// stencil panel does), each beside QPainter's smooth drawImage to the same size. Each
// iteration checks the sections, the rings or the picture it made.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <numbers>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_su_misura.h"
#include "orv_design_core/src/corpo/analisi_arto.h"
#include "orv_design_core/src/corpo/arto_steso.h"
#include "orv_design_core/src/corpo/geometria_metro.h"

namespace {

constexpr int kGiri = 500;
constexpr int kFile = 301;

const orv::StencilMeshData& arto() {
  static const orv::StencilMeshData m = [] {
    std::vector<float> p, uv;
    std::vector<std::int32_t> idx;
    for (int f = 0; f < kFile; ++f) {
      const double s = double(f) / (kFile - 1);
      const double r = 4 + 1.5 * s;
      for (int k = 0; k < kGiri; ++k) {
        const double a = 2 * std::numbers::pi * k / kGiri;
        // Along a slanted axis, so no pass gets an axis-aligned shortcut.
        const double x = r * std::cos(a), z = r * std::sin(a), y = 30 * s;
        p.insert(p.end(), {float(0.8 * x + 0.6 * y), float(-0.6 * x + 0.8 * y), float(z)});
        uv.insert(uv.end(), {float(double(k) / kGiri), float(s)});
      }
    }
    for (int f = 0; f + 1 < kFile; ++f)
      for (int k = 0; k < kGiri; ++k) {
        const std::int32_t a = f * kGiri + k, b = f * kGiri + (k + 1) % kGiri;
        idx.insert(idx.end(), {a, b, b + kGiri, a, b + kGiri, a + kGiri});
      }
    orv::StencilMeshData out;
    out.positions = orv::listaMaglia(std::move(p));
    out.uvs = orv::listaMaglia(std::move(uv));
    out.indices = orv::listaMaglia(std::move(idx));
    out.texWidth = 1024;
    out.texHeight = 1024;
    return out;
  }();
  return m;
}

// One pass over the triangles: every vertex read and its height taken, the heights summed.
double unaPassata(const orv::StencilMeshData& m, const orv::AsseArto& asse) {
  const std::vector<float>& p = *m.positions;
  const std::vector<std::int32_t>& idx = *m.indices;
  double somma = 0;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      const std::size_t v = 3 * std::size_t(idx[i + k]);
      somma += asse.altezzaDi(p[v], p[v + 1], p[v + 2]);
    }
  return somma;
}

template <typename Fn, typename Ok>
void controUnaPassata(benchmark::State& state, const char* nome, Fn fn, Ok ok) {
  const orv::StencilMeshData& m = arto();
  const orv::AsseArto asse = orv::stimaAsseArto(*m.positions, *m.indices);
  orv::bench::SideBySide pari;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    const auto risultato = fn(m);
    const double noi = orv::bench::secondsSince(t);
    t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(unaPassata(m, asse));
    const double passata = orv::bench::secondsSince(t);
    if (!orv::bench::didWork(state, ok(risultato), "the limb was not measured")) break;
    pari.add(state, noi, passata);
  }
  pari.report(state, nome, "one_pass");
}

void BM_GeometriaMetro(benchmark::State& state) {
  controUnaPassata(
      state, "geometriaMetro",
      [](const orv::StencilMeshData& m) { return orv::geometriaMetro(*m.positions, *m.indices); },
      [](const orv::GeometriaMetro& g) { return g.sezioni.size() == 48; });
}
BENCHMARK(BM_GeometriaMetro)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_AnalizzaArto(benchmark::State& state) {
  controUnaPassata(
      state, "analizzaArto", [](const orv::StencilMeshData& m) { return orv::analizzaArto(m); },
      [](const orv::AnalisiArto& a) { return a.anelli.size() == 24 && !a.vuota(); });
}
BENCHMARK(BM_AnalizzaArto)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// A limb 250 cm round and 50 cm along between its rings: 10000 x 2000 at 40 px per cm,
// drawn at 4096 x 819.
orv::MagliaStesa artoLargo() {
  const double giro = 250;
  const double r = giro / (2 * std::numbers::pi);
  std::vector<float> p, uv;
  std::vector<std::int32_t> idx;
  constexpr int giri = 400, file = 61;
  for (int f = 0; f < file; ++f)
    for (int k = 0; k < giri; ++k) {
      const double a = 2 * std::numbers::pi * (k + 0.5) / giri;
      p.insert(p.end(), {float(r * std::cos(a)), float(-25 + 50.0 * f / (file - 1)), float(r * std::sin(a))});
      uv.insert(uv.end(), {float(double(k) / giri), float(double(f) / (file - 1))});
    }
  for (int f = 0; f + 1 < file; ++f)
    for (int k = 0; k < giri; ++k) {
      const std::int32_t a = f * giri + k, b = f * giri + (k + 1) % giri;
      idx.insert(idx.end(), {a, b, b + giri, a, b + giri, a + giri});
    }
  return orv::stendiArtoInPiano({{-25, giro}, {25, giro}}, orv::AsseArto{}, idx, p, uv, QSizeF(1024, 1024),
                                25, 1, -25);
}

// The seconds QPainter's smooth drawImage takes to lay the picture on a transparent image
// of that size.
double drawImageLiscio(const QImage& immagine, QSize misura) {
  const auto t = std::chrono::steady_clock::now();
  QImage loro(misura, QImage::Format_ARGB32_Premultiplied);
  loro.fill(Qt::transparent);
  {
    QPainter painter(&loro);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(misura)), immagine);
  }
  benchmark::DoNotOptimize(loro.constBits());
  return orv::bench::secondsSince(t);
}

void BM_DisegnaArtoSteso(benchmark::State& state) {
  const orv::MagliaStesa steso = artoLargo();
  QImage pelle(1024, 1024, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < pelle.height(); ++y)
    for (int x = 0; x < pelle.width(); ++x) pelle.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
  const QSize misura(int(std::ceil(steso.dimensione.width())), int(std::ceil(steso.dimensione.height())));
  orv::bench::SideBySide qpainter;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    const std::optional<QImage> noi = orv::disegnaArtoSteso(steso, pelle);
    const double nostro = orv::bench::secondsSince(t);
    const double suo = drawImageLiscio(pelle, misura);
    if (!orv::bench::didWork(state,
                             noi && noi->size() == misura && misura.width() == 4096 &&
                                 std::abs(misura.height() - 820) <= 2 && qAlpha(noi->pixel(2048, 410)) == 255,
                             "the flattened limb was not drawn whole")) {
      break;
    }
    qpainter.add(state, nostro, suo);
  }
  qpainter.report(state, "disegnaArtoSteso", "qpainter_drawImage");
}
BENCHMARK(BM_DisegnaArtoSteso)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PiegaPerStencil(benchmark::State& state) {
  QImage disegno(3000, 2000, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < disegno.height(); ++y)
    for (int x = 0; x < disegno.width(); ++x) disegno.setPixel(x, y, qRgb(x & 255, y & 255, 128));
  // 50 x 20 cm at 100 px per cm of height: 5000 px wide, so the cap brings it to 4096.
  const orv::ui::StencilSuMisura misura =
      orv::ui::StencilSuMisura::perGiri(QSizeF(50, 20), {{0, 52}, {20, 58}}, 0, 0);
  orv::bench::SideBySide qpainter;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    const std::optional<orv::ui::StencilPiegato> noi = orv::ui::piegaPerStencil(disegno, misura);
    const double nostro = orv::bench::secondsSince(t);
    if (!orv::bench::didWork(
            state,
            misura.curva() && noi && std::max(noi->immagine.width(), noi->immagine.height()) == 4096 &&
                qAlpha(noi->immagine.pixel(noi->immagine.width() / 2, noi->immagine.height() / 2)) == 255,
            "the design was not bent whole")) {
      break;
    }
    qpainter.add(state, nostro, drawImageLiscio(disegno, noi->immagine.size()));
  }
  qpainter.report(state, "piegaPerStencil", "qpainter_drawImage");
}
BENCHMARK(BM_PiegaPerStencil)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
