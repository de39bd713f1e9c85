#pragma once

// What the body benchmarks share: an ellipsoid body of n × n vertices with normals and UVs, a
// two-tone skin, and the OpenGL peer that draws such a body textured and lit by its normals
// into a framebuffer with a depth buffer, turning it each run (llvmpipe without a GPU).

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
#include <numbers>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/gpu_bench_context.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "orv_design_core/src/corpo/maglia_glb.h"

namespace orv::bench {

// An ellipsoid of n × n vertices: 2 (n − 1)² triangles with normals and UVs.
inline MagliaGlbPtr ellissoide(int n) {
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

// The built-in body from the source tree's assets, or none.
inline MagliaGlbPtr corpoIncorporato() {
  QFile f(QString::fromStdString(
      (std::filesystem::path(ORV_BENCH_SOURCE_ROOT) / "assets/packages/orv_canvas_ui/assets/mannequin/"
                                                      "meshy_human_body_neutral.glb")
          .string()));
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  return leggiMagliaGlb(f.readAll());
}

inline QImage pelleDiProva(int lato) {
  QImage i(lato, lato, QImage::Format_ARGB32_Premultiplied);
  i.fill(0xFF6E5A4F);
  QPainter p(&i);
  p.fillRect(QRect(0, 0, lato / 2, lato / 2), QColor(0xFF8A7060));
  return i;
}

inline const char* kVerticiGl = R"(#version 330 core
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
inline const char* kFrammentiGl = R"(#version 330 core
in vec2 vUv;
in float vLuce;
uniform sampler2D pelle;
out vec4 colore;
void main() { colore = texture(pelle, vUv) * vec4(vec3(vLuce), 1.0); })";

// Draws the body each run, turned by 0.01 rad, into a framebuffer of `vista`.
inline void disegnaInOpenGl(benchmark::State& state, const MagliaGlbPtr& corpo, QSize vista) {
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
    programma.addShaderFromSourceCode(QOpenGLShader::Vertex, kVerticiGl);
    programma.addShaderFromSourceCode(QOpenGLShader::Fragment, kFrammentiGl);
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
    QOpenGLTexture tessitura(pelleDiProva(1024).convertToFormat(QImage::Format_RGBA8888));
    tessitura.setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    QOpenGLFramebufferObject fbo(vista, QOpenGLFramebufferObject::Depth);
    fbo.bind();
    gl->glViewport(0, 0, vista.width(), vista.height());
    gl->glEnable(GL_DEPTH_TEST);
    programma.bind();
    tessitura.bind(0);
    programma.setUniformValue("pelle", 0);
    // The CPU view's framing: 90 % of the shortest side across the 2-unit height.
    programma.setUniformValue(
        "scala", QVector2D(0.9f * float(std::min(vista.width(), vista.height())) / float(vista.width()),
                           0.9f * float(std::min(vista.width(), vista.height())) / float(vista.height())));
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
    gl->glReadPixels(vista.width() / 2, vista.height() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centro);
    didWork(state, centro[0] > 40, "the centre is background");
    state.counters["triangles"] = double(indici / 3);
    fbo.release();
  }
  contesto.doneCurrent();
}

}  // namespace orv::bench
