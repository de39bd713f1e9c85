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

// An ellipsoid of 276 × 276 vertices: 151,250 triangles with normals and UVs.
MagliaGlbPtr corpoDa150k() {
  constexpr int n = 276;
  std::vector<float> p, nrm, uv;
  std::vector<std::int32_t> idx;
  for (int i = 0; i < n; ++i) {
    const double v = double(i) / (n - 1), teta = v * std::numbers::pi;
    for (int j = 0; j < n; ++j) {
      const double u = double(j) / (n - 1), fi = u * 2 * std::numbers::pi;
      const double x = std::sin(teta) * std::sin(fi), y = std::cos(teta), z = std::sin(teta) * std::cos(fi);
      p.insert(p.end(), {float(0.35 * x), float(y), float(0.25 * z)});
      nrm.insert(nrm.end(), {float(x), float(y), float(z)});
      uv.insert(uv.end(), {float(u), float(v)});
    }
  }
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      const std::int32_t a = i * n + j, b = a + 1, c = a + n, d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  return MagliaGlb::crea(std::move(p), std::move(nrm), std::move(uv), std::move(idx), std::nullopt,
                         std::nullopt, true);
}

QImage pelle(int lato) {
  QImage i(lato, lato, QImage::Format_ARGB32_Premultiplied);
  i.fill(0xFF6E5A4F);
  QPainter p(&i);
  p.fillRect(QRect(0, 0, lato / 2, lato / 2), QColor(0xFF8A7060));
  return i;
}

MagliaGlbPtr corpoIncorporato() {
  QFile f(QString::fromStdString(
      (std::filesystem::path(ORV_BENCH_SOURCE_ROOT) / "assets/packages/orv_canvas_ui/assets/mannequin/"
                                                      "meshy_human_body_neutral.glb")
          .string()));
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  return leggiMagliaGlb(f.readAll());
}

// One CPU frame of a mesh through a camera; answers whether the body was drawn.
bool fotogramma(const MagliaGlbPtr& maglia, const CameraMaglia& camera, const QImage& skin, QImage& quadro) {
  const PianoAvvolgimento piano(maglia, QSizeF(kVista), camera);
  const VerticiCorpo batch = verticiDelCorpo(kLuce, *maglia, skin.size(), *piano.proiezione());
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
  for (auto _ : state) {
    camera = camera.gira(0.01, 0);
    if (!didWork(state, fotogramma(corpo, camera, skin, quadro), "no body drawn")) break;
  }
  didWork(state, quadro.pixel(kVista.width() / 2, kVista.height() / 2) != kSfondo,
          "the centre is background");
  state.counters["triangles"] = double(corpo->indices->size() / 3);
}

const char* kVertici = R"(#version 330 core
layout(location = 0) in vec3 posizione;
layout(location = 1) in vec2 uv;
layout(location = 2) in float luce;
uniform float yaw;
uniform vec2 scala;
out vec2 vUv;
out float vLuce;
void main() {
  float c = cos(yaw), s = sin(yaw);
  vec3 r = vec3(posizione.x * c + posizione.z * s, posizione.y, -posizione.x * s + posizione.z * c);
  gl_Position = vec4(r.x * scala.x, r.y * scala.y, -r.z * 0.5, 1.0);
  vUv = uv;
  vLuce = luce;
})";
const char* kFrammenti = R"(#version 330 core
in vec2 vUv;
in float vLuce;
uniform sampler2D pelle;
out vec4 colore;
void main() { colore = texture(pelle, vUv) * vec4(vec3(vLuce), 1.0); })";

void BM_OrbitFrame_OpenGl150k(benchmark::State& state) {
  contestoPerBenchmark();
  QOpenGLContext contesto;
  QSurfaceFormat formato;
  formato.setVersion(3, 3);
  formato.setProfile(QSurfaceFormat::CoreProfile);
  contesto.setFormat(formato);
  QOffscreenSurface superficie;
  superficie.setFormat(formato);
  superficie.create();
  if (!didWork(state, contesto.create() && contesto.makeCurrent(&superficie), "no OpenGL 3.3")) return;
  auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(&contesto);
  if (!didWork(state, gl != nullptr, "no OpenGL 3.3 functions")) return;
  {
    const MagliaGlbPtr corpo = corpoDa150k();
    const std::size_t n = corpo->positions->size() / 3;
    std::vector<float> vertici;
    vertici.reserve(n * 6);
    for (std::size_t i = 0; i < n; ++i) {
      const float* pp = corpo->positions->data() + i * 3;
      const float* nn = corpo->normals->data() + i * 3;
      vertici.insert(vertici.end(), {pp[0], pp[1], pp[2], (*corpo->uvs)[i * 2], (*corpo->uvs)[i * 2 + 1],
                                     float(0.42 + 0.58 * std::max(0.0f, nn[2]))});
    }
    QOpenGLShaderProgram programma;
    programma.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertici);
    programma.addShaderFromSourceCode(QOpenGLShader::Fragment, kFrammenti);
    if (!didWork(state, programma.link(), "the program does not link")) return;
    QOpenGLVertexArrayObject vao;
    vao.create();
    vao.bind();
    QOpenGLBuffer vbo(QOpenGLBuffer::VertexBuffer), ibo(QOpenGLBuffer::IndexBuffer);
    vbo.create();
    vbo.bind();
    vbo.allocate(vertici.data(), int(vertici.size() * sizeof(float)));
    ibo.create();
    ibo.bind();
    ibo.allocate(corpo->indices->data(), int(corpo->indices->size() * sizeof(std::int32_t)));
    for (int a = 0; a < 3; ++a) gl->glEnableVertexAttribArray(a);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
    gl->glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(5 * sizeof(float)));
    QOpenGLTexture tessitura(pelle(1024).convertToFormat(QImage::Format_RGBA8888));
    tessitura.setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    QOpenGLFramebufferObject fbo(kVista, QOpenGLFramebufferObject::Depth);
    fbo.bind();
    gl->glViewport(0, 0, kVista.width(), kVista.height());
    gl->glEnable(GL_DEPTH_TEST);
    programma.bind();
    tessitura.bind(0);
    programma.setUniformValue("pelle", 0);
    // The CPU view's framing: 90 % of the shortest side across the 2-unit height.
    programma.setUniformValue("scala", QVector2D(0.9f * 800 / 1000, 0.9f));
    const int indici = int(corpo->indices->size());
    float yaw = 0;
    for (auto _ : state) {
      yaw += 0.01f;
      programma.setUniformValue("yaw", yaw);
      gl->glClearColor(0.043f, 0.07f, 0.125f, 1);
      gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      gl->glDrawElements(GL_TRIANGLES, indici, GL_UNSIGNED_INT, nullptr);
      gl->glFinish();
    }
    unsigned char centro[4] = {};
    gl->glReadPixels(kVista.width() / 2, kVista.height() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centro);
    didWork(state, centro[0] > 40, "the centre is background");
    state.counters["triangles"] = double(indici / 3);
    fbo.release();
  }
  contesto.doneCurrent();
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
  articola.ruota(QStringLiteral("l_elbow"), 0, -20);
  for (auto _ : state) {
    if (articola.bend(gomito) > 2.2) verso = 4;
    if (articola.bend(gomito) < 0.2) verso = -4;
    articola.ruota(QStringLiteral("l_elbow"), 0, verso);
    const MagliaGlbPtr inPosa = posaMaglia(corpo, articola.posa());
    if (!didWork(state, inPosa != corpo, "the pose moved nothing")) break;
    if (!didWork(state, fotogramma(inPosa, camera, skin, quadro), "no body drawn")) break;
  }
}

BENCHMARK(BM_OrbitFrame_Cpu150k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrbitFrame_OpenGl150k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapPreview_Skin2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapPreview_TwoQPainterPasses2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JointDragStep_BuiltInBody)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv::bench
