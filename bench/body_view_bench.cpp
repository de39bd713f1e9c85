// The in-process body view's costs, each beside a peer:
// - an orbit frame (turn, projection, light, batch, rasterise) of a 150k-triangle body at
//   1000 × 800 on the CPU view, beside a plain OpenGL 3.3 draw of the same textured,
//   vertex-coloured mesh into a framebuffer with glFinish (llvmpipe without a GPU);
// - the live preview's wrap of a design onto a 2048² skin of the built-in body, beside two
//   QPainter passes over the same skin;
// - a joint drag step on the built-in body (bend, pose, skinning with normals, projection,
//   light, draw).
// Run under a display for the OpenGL side (xvfb-run on a machine without one).

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVersionFunctionsFactory>
#include <QOpenGLVertexArrayObject>
#include <QPainter>
#include <cmath>
#include <memory>
#include <numbers>

#include "bench/bench_work_check.h"
#include "bench/corpo_gl_di_prova.h"
#include "bench/gpu_bench_context.h"
#include "orv_design_core/src/corpo/articola_interno.h"
#include "orv_design_core/src/corpo/avvolgimento.h"
#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "orv_design_core/src/corpo/luce_maglia.h"
#include "orv_design_core/src/corpo/posa_maglia.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::bench {
namespace {

constexpr QSize kVista(1000, 800);
constexpr std::uint32_t kSfondo = 0xFF0B1220;
const LuceMaglia kLuce{0.65, 0.85};

MagliaGlbPtr corpoDa150k() {
  return ellissoide(276);
}

QImage pelle(int lato) {
  return pelleDiProva(lato);
}

// One CPU frame of a mesh through a camera, its batch kept in a cache as the body view keeps
// it; answers whether the body was drawn.
bool fotogramma(const MagliaGlbPtr& maglia, const CameraMaglia& camera, const QImage& skin, QImage& quadro,
                VerticiInCache& cache) {
  const PianoAvvolgimento piano(maglia, QSizeF(kVista), camera);
  const VerticiCorpo batch = cache.per(maglia, piano.proiezione(), skin.size(), kLuce);
  QPainterCanvas canvas(quadro);
  canvas.drawRect(QRectF(QPointF(0, 0), QSizeF(kVista)), CanvasPaint::fill(kSfondo, CanvasBlendMode::src));
  if (!batch) return false;
  CanvasPaint pittura = CanvasPaint::layer(1.0);
  pittura.filterQuality = CanvasFilterQuality::medium;
  canvas.drawVertices(*batch, skin, pittura);
  return batch->triangleCount() > 0;
}

void BM_OrbitFrame_Cpu150k(benchmark::State& state) {
  const MagliaGlbPtr corpo = corpoDa150k();
  const QImage skin = pelle(1024);
  QImage quadro(kVista, QImage::Format_ARGB32_Premultiplied);
  CameraMaglia camera{0, -0.15, 1};
  VerticiInCache cache;
  for (auto _ : state) {
    camera = camera.gira(0.01, 0);
    if (!didWork(state, fotogramma(corpo, camera, skin, quadro, cache), "no body drawn")) break;
  }
  didWork(state, quadro.pixel(kVista.width() / 2, kVista.height() / 2) != kSfondo,
          "the centre is background");
  state.counters["triangles"] = double(corpo->indices->size() / 3);
}

void BM_OrbitFrame_OpenGl150k(benchmark::State& state) {
  disegnaInOpenGl(state, corpoDa150k(), kVista);
}

void BM_WrapPreview_Skin2048(benchmark::State& state) {
  const MagliaGlbPtr corpo = corpoIncorporato();
  if (!didWork(state, corpo && corpo->hasUv, "no built-in body")) return;
  const QImage skin = pelle(2048);
  QImage disegno(512, 512, QImage::Format_ARGB32_Premultiplied);
  disegno.fill(0xFF202020);
  const PianoAvvolgimento piano(corpo, QSizeF(kVista), CameraMaglia{0, -0.15, 1});
  PosaAvvolgimento posa;
  for (auto _ : state) {
    posa = posa.copia(0.5 + 0.001 * (state.iterations() % 10));
    const std::optional<QImage> stampata = avvolgiSullaPelle(disegno, skin, piano, posa);
    if (!didWork(state, stampata && stampata->size() == skin.size(), "nothing printed")) break;
    benchmark::DoNotOptimize(stampata->constBits());
  }
}

void BM_WrapPreview_TwoQPainterPasses2048(benchmark::State& state) {
  const QImage skin = pelle(2048);
  QImage disegno(512, 512, QImage::Format_ARGB32_Premultiplied);
  disegno.fill(0xFF202020);
  QImage copia;
  for (auto _ : state) {
    copia = skin.copy();
    QPainter p(&copia);
    p.drawImage(QRect(QPoint(0, 0), skin.size()), skin);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.drawImage(QRect(QPoint(0, 0), skin.size()), disegno);
  }
  didWork(state, copia.pixel(10, 10) != skin.pixel(10, 10), "nothing drawn");
}

void BM_JointDragStep_BuiltInBody(benchmark::State& state) {
  const MagliaGlbPtr corpo = corpoIncorporato();
  if (!didWork(state, corpo && corpo->haOssa(), "no built-in body with its skin")) return;
  const QImage skin = pelle(1024);
  QImage quadro(kVista, QImage::Format_ARGB32_Premultiplied);
  ArticolaInterno articola(corpo);
  const CameraMaglia camera{0.35, -0.15, 1};
  const auto& ossa = *corpo->ossa;
  const auto gomito = std::size_t(
      std::find_if(ossa.begin(), ossa.end(), [](const OssoMaglia& o) { return o.nome == "l_elbow"; }) -
      ossa.begin());
  if (!didWork(state, gomito < ossa.size(), "no l_elbow")) return;
  // Up bends the elbow: up to near its limit, then down again, never through rest.
  double verso = -4;
  VerticiInCache cache;
  articola.ruota(QStringLiteral("l_elbow"), 0, -20);
  for (auto _ : state) {
    if (articola.bend(gomito) > 2.2) verso = 4;
    if (articola.bend(gomito) < 0.2) verso = -4;
    articola.ruota(QStringLiteral("l_elbow"), 0, verso);
    const MagliaGlbPtr inPosa = posaMaglia(corpo, articola.posa());
    if (!didWork(state, inPosa != corpo, "the pose moved nothing")) break;
    if (!didWork(state, fotogramma(inPosa, camera, skin, quadro, cache), "no body drawn")) break;
  }
}

BENCHMARK(BM_OrbitFrame_Cpu150k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrbitFrame_OpenGl150k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapPreview_Skin2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapPreview_TwoQPainterPasses2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JointDragStep_BuiltInBody)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv::bench
