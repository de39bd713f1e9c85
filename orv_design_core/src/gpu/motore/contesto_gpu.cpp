#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

#include <QOpenGLVersionFunctionsFactory>
#include <QThread>
#include <algorithm>
#include <cstdint>

#include "platform/src/gl_context.h"

namespace orv {

const char* const kVertexStageGpu = R"(#version 330 core
layout(location = 0) in vec2 aUnit;
uniform vec4 uRect;
uniform mat3 uMatrix;
uniform vec2 uTarget;
out vec2 vUnit;
out vec2 vLocal;
void main() {
  vUnit = aUnit;
  vLocal = mix(uRect.xy, uRect.zw, aUnit);
  vec3 d = uMatrix * vec3(vLocal, 1.0);
  gl_Position = vec4(d.x / uTarget.x * 2.0 - 1.0, d.y / uTarget.y * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kVertexStageTimbri = R"(#version 330 core
layout(location = 0) in vec2 aUnit;
layout(location = 1) in vec4 aRect;
layout(location = 2) in vec4 aF[8];
uniform mat3 uMatrix;
uniform vec2 uTarget;
out vec2 vUnit;
out vec2 vLocal;
flat out vec4 vF[8];
void main() {
  vUnit = aUnit;
  vLocal = mix(aRect.xy, aRect.zw, aUnit);
  vF = aF;
  vec3 d = uMatrix * vec3(vLocal, 1.0);
  gl_Position = vec4(d.x / uTarget.x * 2.0 - 1.0, d.y / uTarget.y * 2.0 - 1.0, 0.0, 1.0);
}
)";

namespace {
// Spare textures kept for reuse, at most this many bytes.
constexpr std::size_t kSpareBudget = std::size_t(256) << 20;

// The context once instance() made it.
ContestoGpu* avviato = nullptr;

// Mesa's llvmpipe draws on as many threads as the machine has, or as LP_NUM_THREADS says.
int filiDi(const char* renderer) {
  if (!renderer || !QByteArray(renderer).contains("llvmpipe")) return 0;
  bool ok = false;
  const int scelti = qEnvironmentVariableIntValue("LP_NUM_THREADS", &ok);
  return std::clamp(ok ? scelti : QThread::idealThreadCount(), 0, 32);
}
}  // namespace

ContestoGpu* ContestoGpu::instance() {
  // Never destroyed: its textures may outlive every owner until the process ends.
  static ContestoGpu* contesto = [] {
    auto* c = new ContestoGpu();
    if (!c->avvia()) {
      delete c;
      return static_cast<ContestoGpu*>(nullptr);
    }
    avviato = c;
    return c;
  }();
  if (contesto) contesto->rendiCorrente();
  return contesto;
}

ContestoGpu* ContestoGpu::seAvviato() {
  return avviato ? instance() : nullptr;
}

bool ContestoGpu::avvia() {
  context_ = std::make_unique<QOpenGLContext>();
  context_->setFormat(OffscreenGlContext::requiredFormat());
  if (QOpenGLContext* share = QOpenGLContext::globalShareContext()) context_->setShareContext(share);
  if (!context_->create()) return false;
  const QSurfaceFormat got = context_->format();
  if (got.version() < qMakePair(3, 3) || got.profile() != QSurfaceFormat::CoreProfile) return false;
  surface_ = std::make_unique<QOffscreenSurface>();
  surface_->setFormat(got);
  surface_->create();
  if (!surface_->isValid() || !context_->makeCurrent(surface_.get())) return false;
  gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context_.get());
  if (!gl_) return false;
  gl_->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture_);
  filiDelRasterizzatore_ = filiDi(reinterpret_cast<const char*>(gl_->glGetString(GL_RENDERER)));
  const float unit[] = {0, 0, 1, 0, 0, 1, 1, 1};
  gl_->glGenVertexArrays(1, &vao_);
  gl_->glBindVertexArray(vao_);
  gl_->glGenBuffers(1, &vbo_);
  gl_->glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_->glBufferData(GL_ARRAY_BUFFER, sizeof(unit), unit, GL_STATIC_DRAW);
  gl_->glEnableVertexAttribArray(0);
  gl_->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // The stamps' quads: the same unit quad, then per instance a rectangle and eight vectors.
  gl_->glGenVertexArrays(1, &vaoTimbri_);
  gl_->glBindVertexArray(vaoTimbri_);
  gl_->glEnableVertexAttribArray(0);
  gl_->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl_->glGenBuffers(1, &vboTimbri_);
  gl_->glBindBuffer(GL_ARRAY_BUFFER, vboTimbri_);
  constexpr GLsizei passo = kFloatPerTimbro * sizeof(float);
  for (GLuint a = 1; a <= 9; ++a) {
    gl_->glEnableVertexAttribArray(a);
    gl_->glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, passo,
                               reinterpret_cast<const void*>(std::uintptr_t((a - 1) * 4 * sizeof(float))));
    gl_->glVertexAttribDivisor(a, 1);
  }
  gl_->glBindVertexArray(vao_);
  for (auto [id, filter] : {std::pair{&linear_, GL_LINEAR}, std::pair{&nearest_, GL_NEAREST}}) {
    gl_->glGenSamplers(1, id);
    gl_->glSamplerParameteri(*id, GL_TEXTURE_MIN_FILTER, filter);
    gl_->glSamplerParameteri(*id, GL_TEXTURE_MAG_FILTER, filter);
    gl_->glSamplerParameteri(*id, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->glSamplerParameteri(*id, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  gl_->glGenFramebuffers(1, &fbo_);
  return true;
}

void ContestoGpu::rendiCorrente() {
  if (QOpenGLContext::currentContext() != context_.get()) context_->makeCurrent(surface_.get());
}

namespace {

QOpenGLShaderProgram* compilato(std::map<QString, std::unique_ptr<QOpenGLShaderProgram>>& programmi,
                                const QString& chiave, const char* vertici, const QByteArray& frammento) {
  if (auto it = programmi.find(chiave); it != programmi.end()) return it->second.get();
  auto p = std::make_unique<QOpenGLShaderProgram>();
  // Through Qt's disk cache of linked programs: from the second start on a program comes
  // back as the driver's own binary of it, without the driver's compiler, whose library of
  // built-in functions a software driver builds at its first compile and keeps while the
  // context lives. A binary the driver refuses is compiled from the sources again.
  const bool ok = p->addCacheableShaderFromSourceCode(QOpenGLShader::Vertex, vertici) &&
                  p->addCacheableShaderFromSourceCode(QOpenGLShader::Fragment, frammento) && p->link();
  if (!ok) return nullptr;
  // A linked program needs its stages no more, and a driver keeps each stage's compiled
  // form while the stage lives: let them go. The program stays linked, its uniforms where
  // they were.
  p->removeAllShaders();
  if (!p->link()) return nullptr;
  return programmi.emplace(chiave, std::move(p)).first->second.get();
}

}  // namespace

QOpenGLShaderProgram* ContestoGpu::programma(const QString& chiave, const QByteArray& frammento) {
  return compilato(programmi_, chiave, kVertexStageGpu, frammento);
}

QOpenGLShaderProgram* ContestoGpu::programmaDeiTimbri(const QString& chiave, const QByteArray& frammento) {
  return compilato(programmiDeiTimbri_, chiave, kVertexStageTimbri, frammento);
}

void ContestoGpu::quadiDeiTimbri(const float* istanze, int n) {
  if (n <= 0) return;
  gl_->glBindVertexArray(vaoTimbri_);
  gl_->glBindBuffer(GL_ARRAY_BUFFER, vboTimbri_);
  // A fresh store each time, so a draw still reading the last one never stalls this upload.
  gl_->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::size_t(n) * kFloatPerTimbro * sizeof(float)), istanze,
                    GL_STREAM_DRAW);
  gl_->glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
  gl_->glBindVertexArray(vao_);
}

GLuint ContestoGpu::prendiTexture(int w, int h) {
  if (auto it = spare_.find({w, h}); it != spare_.end()) {
    const GLuint id = it->second;
    spare_.erase(it);
    spareBytes_ -= std::size_t(w) * std::size_t(h) * 4;
    return id;
  }
  GLuint id = 0;
  gl_->glGenTextures(1, &id);
  gl_->glBindTexture(GL_TEXTURE_2D, id);
  // Eight bits a channel, stored as the driver likes pixels handed over in B, G, R, A order:
  // the layer reads and the CPU canvas's tiles move that way, and a driver that can keep its
  // texels so copies them instead of swapping channels one by one.
  gl_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return id;
}

std::uint8_t* ContestoGpu::memoriaCpu(std::size_t bytes) {
  if (memoriaCpu_.size() < bytes) memoriaCpu_.resize(bytes);
  return memoriaCpu_.data();
}

void ContestoGpu::liberaLeRiserve() {
  rendiCorrente();
  for (const auto& [size, id] : spare_) gl_->glDeleteTextures(1, &id);
  spare_.clear();
  spareBytes_ = 0;
}

void ContestoGpu::rendiTexture(GLuint id, int w, int h) {
  const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
  if (bytes > kSpareBudget / 4) {
    gl_->glDeleteTextures(1, &id);
    return;
  }
  while (spareBytes_ + bytes > kSpareBudget && !spare_.empty()) {
    auto it = spare_.begin();
    spareBytes_ -= std::size_t(it->first.first) * std::size_t(it->first.second) * 4;
    gl_->glDeleteTextures(1, &it->second);
    spare_.erase(it);
  }
  spare_.emplace(std::pair{w, h}, id);
  spareBytes_ += bytes;
}

}  // namespace orv
