// The coil machine lesson's 3D frame while it strikes, each beside a peer:
// - one frame at 800 × 450 of the shipped model and of a 20,000-triangle one (pose for the
//   phase, project, light, sort far to near, tint and fill the textured, colour-modulated
//   triangles on the CPU), against the 16.7 ms of a frame;
// - the same meshes drawn by OpenGL 3.3 into a framebuffer (llvmpipe without a GPU).
// Run under a display for the OpenGL side (xvfb-run on a machine without one).

#include <benchmark/benchmark.h>

#include <QFile>

#include "bench/bench_work_check.h"
#include "bench/corpo_gl_di_prova.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_macchina_3d.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::bench {
namespace {

using namespace orv::ui;

constexpr QSize kQuadro(800, 450);
constexpr std::uint32_t kColoreColpo = 0xFF2563EB;
constexpr std::uint32_t kFondoColpo = 0xFFF8FAFC;
// 2 × 100² = 20,000 triangles.
constexpr int kLatoColpo = 101;

std::optional<MacchinaGlb> macchinaSpedita() {
  QFile f(QString::fromStdString(
      (std::filesystem::path(ORV_BENCH_SOURCE_ROOT) / "assets" / std::string(kMacchina3DAsset)).string()));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return MacchinaGlb::leggi(f.readAll());
}

// An ellipsoid whose upper rows are the armature, the next the front spring, the middle the
// needle bar, the rest the frame: every moving part moves.
MacchinaGlb macchinaGrande() {
  MagliaGlbPtr maglia = ellissoide(kLatoColpo);
  std::vector<std::uint8_t> pezzi(maglia->vertexCount());
  for (std::size_t v = 0; v < pezzi.size(); ++v) {
    const int riga = int(v / kLatoColpo);
    pezzi[v] = std::uint8_t(riga < 20   ? PezzoBobine::armatura
                            : riga < 35 ? PezzoBobine::mollaDavanti
                            : riga < 55 ? PezzoBobine::barraAgo
                                        : PezzoBobine::telaio);
  }
  return MacchinaGlb{std::move(maglia), std::make_shared<const std::vector<std::uint8_t>>(std::move(pezzi))};
}

QImage tessituraDi(const MacchinaGlb& macchina) {
  if (macchina.maglia->textureBytes) {
    QImage letta = QImage::fromData(*macchina.maglia->textureBytes);
    if (!letta.isNull()) return letta.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return pelleDiProva(512);
}

void colpoCpu(benchmark::State& state, const std::optional<MacchinaGlb>& macchina) {
  // The name pill lays out its text: the GUI application comes first.
  contestoPerBenchmark();
  if (!didWork(state, macchina.has_value(), "no model")) return;
  const auto dati = std::make_shared<const MacchinaGlb>(*macchina);
  const auto immagine = std::make_shared<const QImage>(tessituraDi(*macchina));
  QImage quadro(kQuadro, QImage::Format_ARGB32_Premultiplied);
  MacchinaBobine3DPainter::Dati d;
  d.macchina = dati;
  d.immagine = immagine;
  d.camera = CameraMaglia{1.9, -0.12, 1.0};
  d.colore = kColoreColpo;
  d.pezzo = static_cast<int>(PezzoBobine::armatura);
  d.nomePezzo = QStringLiteral("Armatura");
  std::size_t visibili = 0;
  d.suProiezione = [&](ProiezioneMagliaPtr p) { visibili = p->triangoli.size() / 3; };
  double fase = 0;
  for (auto _ : state) {
    // One frame of the 2400 ms strike at 60 frames a second.
    fase += 1.0 / 144;
    d.fase = fase;
    visibili = 0;
    QPainterCanvas canvas(quadro);
    canvas.drawRect(QRectF(QPointF(0, 0), QSizeF(kQuadro)),
                    CanvasPaint::fill(kFondoColpo, CanvasBlendMode::src));
    MacchinaBobine3DPainter(d).paint(canvas, QSizeF(kQuadro));
    if (!didWork(state, visibili > 2, "no triangle drawn")) break;
  }
  int dipinti = 0;
  for (int y = 0; y < kQuadro.height(); y += 9)
    for (int x = 0; x < kQuadro.width(); x += 9) dipinti += quadro.pixel(x, y) != kFondoColpo;
  didWork(state, dipinti > 100, "hardly anything painted");
  state.counters["painted_samples"] = double(dipinti);
  state.counters["triangles"] = double(macchina->maglia->triangleCount());
  state.counters["visible"] = double(visibili);
}

void BM_StrikeFrame_Cpu_Shipped(benchmark::State& state) {
  colpoCpu(state, macchinaSpedita());
}
void BM_StrikeFrame_OpenGl_Shipped(benchmark::State& state) {
  const std::optional<MacchinaGlb> macchina = macchinaSpedita();
  if (!didWork(state, macchina.has_value(), "no model")) return;
  disegnaInOpenGl(state, macchina->maglia, kQuadro);
}
void BM_StrikeFrame_Cpu_20k(benchmark::State& state) {
  colpoCpu(state, macchinaGrande());
}
void BM_StrikeFrame_OpenGl_20k(benchmark::State& state) {
  disegnaInOpenGl(state, macchinaGrande().maglia, kQuadro);
}

BENCHMARK(BM_StrikeFrame_Cpu_Shipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrikeFrame_OpenGl_Shipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrikeFrame_Cpu_20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrikeFrame_OpenGl_20k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv::bench
