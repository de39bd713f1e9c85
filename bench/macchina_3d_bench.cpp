// The coil machine lesson's 3D frame while it strikes, each beside a peer:
// - one frame at 800 × 450 of the shipped model and of a 20,000-triangle one (pose for the
//   phase, project, light, sort far to near, tint and fill the textured, colour-modulated
//   triangles on the CPU), against the 16.7 ms of a frame;
// - the same meshes drawn by OpenGL 3.3 into a framebuffer (llvmpipe without a GPU).
// - a move of the machine practice over a skin holding 50 machine strokes: the kept image of
//   the skin and its layer copied and the live stroke painted over it, as the practice skin
//   repaints, against the full DesignCanvasPainter pass of the skin, layer and live stroke.
// Run under a display for the OpenGL side (xvfb-run on a machine without one).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QThread>
#include <chrono>
#include <cmath>

#include "bench/bench_work_check.h"
#include "bench/corpo_gl_di_prova.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchina_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchinetta/scuola_macchinetta.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/async.h"
#include "platform/src/base/timer_service.h"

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

constexpr QSize kPelle(560, 360);
constexpr int kTrattiPelle = 50;

// One wavy stroke of the practice from left to right at row `riga`, a move every 8 ms.
void tiraSullaPelle(ScuolaMacchinetta& pane, ManualClock& orologio, double y, int mosse, bool finisci) {
  PointerEvent e{.pointer = -1,
                 .position = {20, y},
                 .timeStampUs = orologio.nowMicros(),
                 .kind = PointerDeviceKind::mouse,
                 .pressure = 0.8};
  pane._giu(e);
  for (int i = 1; i <= mosse; ++i) {
    orologio.advance(8'000);
    e.position = {20.0 + 520.0 * i / mosse, y + 12 * std::sin(i * 0.3)};
    e.timeStampUs = orologio.nowMicros();
    pane._muovi(e);
  }
  if (finisci) pane._su(e);
}

void BM_PracticeMove_KeptLayerImage(benchmark::State& state) {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char nome[] = "macchina_3d_bench";
    static char* argv[] = {nome, nullptr};
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
  contestoPerBenchmark();
  waitForTask(DesignBrushFactory::ensureDefaultsLoaded());
  ManualClock orologio(1'700'000'000'000'000);
  MissioneMacchinetta missione{
      .testo = QStringLiteral("scuola_libro.c3_5_m1"), .voltMin = 0, .voltMax = 99, .tratti = 1000};
  ScuolaMacchinetta pane({.missioni = {missione},
                          .colore = kColoreColpo,
                          .pagina = QStringLiteral("3.5"),
                          .orologio = &orologio});
  // The tip brushes are drawn on workers: up to 10 s for them.
  for (int i = 0; i < 1000 && !pane.pronti().value(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(10);
  }
  if (!didWork(state, pane.pronti().value(), "the machine brushes did not load")) return;
  for (int i = 0; i < kTrattiPelle; ++i) {
    pane.stato().setAgo(tuttiGliAghi()[std::size_t(i) % tuttiGliAghi().size()]);
    tiraSullaPelle(pane, orologio, 12 + 6.6 * i, 40, true);
  }
  pane.stato().setAgo(AgoScuola::rl7);
  tiraSullaPelle(pane, orologio, 180, 30, false);
  const _PellePainter painter(pane.statoCondiviso(), kColoreColpo);
  QImage fondo(kPelle, QImage::Format_ARGB32_Premultiplied);
  {
    QPainterCanvas canvas(fondo);
    painter.paintFondo(canvas, QSizeF(kPelle));
  }
  orv::bench::SideBySide timing;
  QImage tenuto, intero;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    tenuto = fondo;
    {
      QPainterCanvas canvas(tenuto);
      painter.paintVivo(canvas, QSizeF(kPelle));
    }
    const double subject = orv::bench::secondsSince(start);
    start = std::chrono::steady_clock::now();
    intero = QImage(kPelle, QImage::Format_ARGB32_Premultiplied);
    {
      QPainterCanvas canvas(intero);
      painter.paint(canvas, QSizeF(kPelle));
    }
    const double peer = orv::bench::secondsSince(start);
    timing.add(state, subject, peer);
  }
  const auto byte = [](const QImage& i) {
    return std::vector<std::uint8_t>(i.constBits(), i.constBits() + i.sizeInBytes());
  };
  int inchiostro = 0;
  for (int y = 0; y < kPelle.height(); y += 3)
    for (int x = 0; x < kPelle.width(); x += 3) inchiostro += qGray(intero.pixel(x, y)) < 160;
  const int scarto = largestByteDifference(byte(tenuto), byte(intero));
  didWork(state, scarto >= 0 && scarto <= 24 && inchiostro > 500,
          "the kept image and the live stroke differ from the full pass, or no ink was painted");
  state.counters["machine_strokes"] = double(pane.stato().livello->strokes.size());
  state.counters["ink_samples"] = double(inchiostro);
  state.counters["largest_byte_difference"] = double(scarto);
  timing.report(state, "kept_image_live_stroke", "full_painter");
}
BENCHMARK(BM_PracticeMove_KeptLayerImage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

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
