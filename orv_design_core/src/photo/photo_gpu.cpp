#include "orv_design_core/src/photo/photo_gpu.h"

#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "orv_design_core/src/photo/photo_edit_processor.h"
#include "orv_design_core/src/photo/photo_filters_cpu.h"
#include "orv_design_core/src/photo/tone_curve.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/logger.h"
#include "platform/src/gl_context.h"

namespace orv {

namespace {

// Every photo pass draws one quad over its whole output; the fragment stage reads its
// pixel from gl_FragCoord.
constexpr const char* kVertexStage = R"(#version 330 core
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The image filters: premultiplied in, premultiplied out. uF[0], uF[1] the size.
//
// The blur along one axis by the normalised weights uK of the taps 0 to R, beyond the edges
// the edge repeated or nothing. A program is compiled per radius R (defined before this
// text), so its loop has a fixed length and its weights fixed places, which a software
// rasteriser runs much faster than a loop over a radius read from a uniform.
constexpr const char* kBlurTaps = R"(
uniform float uK[R + 1];
vec4 blurTaps(sampler2D tex, ivec2 p, ivec2 size, ivec2 step, bool transparent) {
  vec4 sum = uK[0] * texelFetch(tex, p, 0);
  for (int i = 1; i <= R; ++i) {
    ivec2 lo = p - step * i;
    ivec2 hi = p + step * i;
    vec4 a = texelFetch(tex, max(lo, ivec2(0)), 0);
    vec4 b = texelFetch(tex, min(hi, size - 1), 0);
    if (transparent && any(lessThan(lo, ivec2(0)))) a = vec4(0.0);
    if (transparent && any(greaterThanEqual(hi, size))) b = vec4(0.0);
    sum += uK[i] * (a + b);
  }
  return sum;
}
)";

constexpr const char* kBlurStage = R"(
uniform float uF[6];  // width, height, sigma, radius, vertical, transparent edges
uniform sampler2D uTex0;
out vec4 fragColor;
void main() {
  ivec2 step = uF[4] > 0.5 ? ivec2(0, 1) : ivec2(1, 0);
  fragColor = blurTaps(uTex0, ivec2(gl_FragCoord.xy), ivec2(uF[0], uF[1]), step, uF[5] > 0.5);
}
)";

// Radii from kWideBlur on compute their weights here, an exponential per tap.
constexpr int kWideBlur = 128;
constexpr const char* kWideBlurStage = R"(#version 330 core
uniform float uF[6];  // width, height, sigma, radius, vertical, transparent edges
uniform sampler2D uTex0;
out vec4 fragColor;
void main() {
  ivec2 size = ivec2(uF[0], uF[1]);
  ivec2 p = ivec2(gl_FragCoord.xy);
  int r = int(uF[3]);
  ivec2 step = uF[4] > 0.5 ? ivec2(0, 1) : ivec2(1, 0);
  bool transparent = uF[5] > 0.5;
  float twoS2 = 2.0 * uF[2] * uF[2];
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int i = -r; i <= r; ++i) {
    float k = exp(-float(i * i) / twoS2);
    total += k;
    ivec2 q = p + step * i;
    bool outside = any(lessThan(q, ivec2(0))) || any(greaterThanEqual(q, size));
    if (outside && transparent) continue;
    sum += k * texelFetch(uTex0, clamp(q, ivec2(0), size - 1), 0);
  }
  fragColor = sum / total;
}
)";

constexpr const char* kMorphologyStage = R"(#version 330 core
uniform float uF[6];  // width, height, radius, dilate
uniform sampler2D uTex0;
out vec4 fragColor;
void main() {
  ivec2 size = ivec2(uF[0], uF[1]);
  ivec2 p = ivec2(gl_FragCoord.xy);
  int r = int(uF[2]);
  bool dilate = uF[3] > 0.5;
  vec4 v = texelFetch(uTex0, p, 0);
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      ivec2 q = p + ivec2(dx, dy);
      if (any(lessThan(q, ivec2(0))) || any(greaterThanEqual(q, size))) continue;
      vec4 n = texelFetch(uTex0, q, 0);
      v = dilate ? max(v, n) : min(v, n);
    }
  fragColor = v;
}
)";

constexpr const char* kMatrixStage = R"(#version 330 core
uniform float uF[24];  // width, height, 0, 0, then the 20 matrix values
uniform sampler2D uTex0;
out vec4 fragColor;
void main() {
  vec4 p = texelFetch(uTex0, ivec2(gl_FragCoord.xy), 0);
  vec4 c = p.a > 0.0 ? vec4(p.rgb / p.a, p.a) : vec4(0.0);
  vec4 o;
  for (int row = 0; row < 4; ++row) {
    int b = 4 + row * 5;
    o[row] = uF[b] * c.r + uF[b + 1] * c.g + uF[b + 2] * c.b + uF[b + 3] * c.a + uF[b + 4] / 255.0;
  }
  o = clamp(o, 0.0, 1.0);
  fragColor = vec4(o.rgb * o.a, o.a);
}
)";

const QString kBlur = QStringLiteral("#blur");
const QString kWideBlurKey = QStringLiteral("#blur_wide");
const QString kMorphology = QStringLiteral("#morphology");
const QString kMatrix = QStringLiteral("#matrix");

// A texture of the photo context, premultiplied RGBA8, or 16 bits a channel for the halves
// of a blur (what a float holds of them, at half the bytes of a float).
// Deleted while the context is current: textures never leave one operation.
struct Tex {
  GLuint id = 0;
  int w = 0;
  int h = 0;
  bool deep_ = false;
  Tex(int width, int height, bool deep, const void* rgba);
  // Back to the pool of the running operation.
  ~Tex();
  Tex(const Tex&) = delete;
  Tex& operator=(const Tex&) = delete;
};
using TexPtr = std::shared_ptr<Tex>;

class PhotoGl {
 public:
  // Never destroyed: its context must not go after the application that made it.
  static PhotoGl& instance() {
    static PhotoGl* gl = new PhotoGl();
    return *gl;
  }

  // The context, made at the first need; none when the system gives no OpenGL 3.3.
  OffscreenGlContext* context() {
    if (!tried_) {
      tried_ = true;
      QOpenGLContext* previous = QOpenGLContext::currentContext();
      QSurface* previousSurface = previous ? previous->surface() : nullptr;
      context_ = OffscreenGlContext::create();
      if (context_) {
        auto& f = context_->gl();
        f.glGenVertexArrays(1, &vao_);
        f.glGenFramebuffers(1, &fbo_);
        const auto* name = reinterpret_cast<const char*>(f.glGetString(GL_RENDERER));
        software_ = PhotoGpu::_rendererSoftware(name ? QString::fromLatin1(name) : QString());
      }
      if (previous)
        previous->makeCurrent(previousSurface);
      else if (context_)
        context_->doneCurrent();
    }
    return context_.get();
  }
  QOpenGLExtraFunctions& f() { return context_->gl(); }
  bool software() const { return software_; }
  std::optional<bool> pretended;
  GLuint vao() const { return vao_; }
  GLuint fbo() const { return fbo_; }

  QOpenGLShaderProgram* program(const QString& key) {
    const auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
  }
  // Compiles under the key, keeping its source; false (logging nothing) when it does not compile.
  bool compile(const QString& key, const QByteArray& fragment) {
    std::unique_ptr<QOpenGLShaderProgram> p = linked({fragment});
    if (!p) return false;
    programs_[key] = std::move(p);
    sources_[key] = fragment;
    return true;
  }
  // The fragment source of a registered program, or none.
  const QByteArray* source(const QString& key) const {
    const auto it = sources_.find(key);
    return it == sources_.end() ? nullptr : &it->second;
  }
  // A program of several fragment texts linked together (one has the main), made at its
  // first use from registered programs' sources; none, and not tried again, when they do not
  // link.
  QOpenGLShaderProgram* joined(const QString& key, const std::vector<QByteArray>& fragments) {
    const auto it = joined_.find(key);
    if (it != joined_.end()) return it->second.get();
    return (joined_[key] = linked(fragments)).get();
  }
  // The built-in filter programs, compiled at their first use.
  QOpenGLShaderProgram* builtIn(const QString& key, const QByteArray& source) {
    if (QOpenGLShaderProgram* p = program(key)) return p;
    return compile(key, source) ? program(key) : nullptr;
  }
  // The textures of passes already read: the next pass of the same size and format draws into
  // one of them instead of allocating (and the system clearing) a new one. Kept only while an
  // operation runs; the outermost context switch gives them all back.
  GLuint takeTexture(int w, int h, bool deep) {
    for (auto it = pool_.begin(); it != pool_.end(); ++it)
      if (it->w == w && it->h == h && it->deep == deep) {
        const GLuint id = it->id;
        pool_.erase(it);
        return id;
      }
    return 0;
  }
  void giveBack(GLuint id, int w, int h, bool deep) { pool_.push_back({id, w, h, deep}); }
  void emptyPool() {
    for (const Pooled& t : pool_) f().glDeleteTextures(1, &t.id);
    pool_.clear();
  }
  void forgetPhotoPrograms() {
    for (auto it = programs_.begin(); it != programs_.end();)
      it = it->first.startsWith('#') ? std::next(it) : programs_.erase(it);
    std::erase_if(sources_, [](const auto& kept) { return !kept.first.startsWith('#'); });
    joined_.clear();
  }

 private:
  bool tried_ = false;
  bool software_ = false;
  std::unique_ptr<OffscreenGlContext> context_;
  GLuint vao_ = 0;
  GLuint fbo_ = 0;
  static std::unique_ptr<QOpenGLShaderProgram> linked(const std::vector<QByteArray>& fragments) {
    auto p = std::make_unique<QOpenGLShaderProgram>();
    if (!p->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexStage)) return nullptr;
    for (const QByteArray& fragment : fragments)
      if (!p->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment)) return nullptr;
    return p->link() ? std::move(p) : nullptr;
  }

  std::map<QString, std::unique_ptr<QOpenGLShaderProgram>> programs_;
  std::map<QString, QByteArray> sources_;
  std::map<QString, std::unique_ptr<QOpenGLShaderProgram>> joined_;
  struct Pooled {
    GLuint id;
    int w;
    int h;
    bool deep;
  };
  std::vector<Pooled> pool_;
};

// Makes the photo context current for its life, then gives the earlier context back.
class Current {
 public:
  Current() : previous_(QOpenGLContext::currentContext()) {
    previousSurface_ = previous_ ? previous_->surface() : nullptr;
    OffscreenGlContext* c = PhotoGl::instance().context();
    ok_ = c && (previous_ == &c->context() || c->makeCurrent());
  }
  ~Current() {
    OffscreenGlContext* c = PhotoGl::instance().context();
    if (!ok_ || previous_ == &c->context()) return;
    PhotoGl::instance().emptyPool();
    if (previous_)
      previous_->makeCurrent(previousSurface_);
    else
      c->doneCurrent();
  }
  Current(const Current&) = delete;
  Current& operator=(const Current&) = delete;
  explicit operator bool() const { return ok_; }

 private:
  QOpenGLContext* previous_;
  QSurface* previousSurface_ = nullptr;
  bool ok_ = false;
};

Tex::Tex(int width, int height, bool deep, const void* rgba) : w(width), h(height), deep_(deep) {
  auto& f = PhotoGl::instance().f();
  id = PhotoGl::instance().takeTexture(w, h, deep);
  if (id != 0) {
    f.glBindTexture(GL_TEXTURE_2D, id);
    if (rgba) {
      f.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      f.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    return;
  }
  f.glGenTextures(1, &id);
  f.glBindTexture(GL_TEXTURE_2D, id);
  f.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  f.glTexImage2D(GL_TEXTURE_2D, 0, deep ? GL_RGBA16 : GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Tex::~Tex() {
  PhotoGl::instance().giveBack(id, w, h, deep_);
}

TexPtr upload(const QImage& image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  return std::make_shared<Tex>(rgba.width(), rgba.height(), false, rgba.constBits());
}

QImage readBack(const Tex& t) {
  auto& gl = PhotoGl::instance();
  auto& f = gl.f();
  QImage out(t.w, t.h, QImage::Format_RGBA8888_Premultiplied);
  f.glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo());
  f.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
  f.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  f.glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, out.bits());
  f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return out;
}

// Draws the program over a new w x h texture with these floats and samplers.
TexPtr draw(QOpenGLShaderProgram& p, const std::vector<float>& floats,
            const std::vector<const Tex*>& samplers, int w, int h, bool deep = false) {
  auto& gl = PhotoGl::instance();
  auto& f = gl.f();
  auto out = std::make_shared<Tex>(w, h, deep, nullptr);
  f.glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo());
  f.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out->id, 0);
  f.glViewport(0, 0, w, h);
  f.glDisable(GL_BLEND);
  p.bind();
  if (!floats.empty()) p.setUniformValueArray("uF", floats.data(), int(floats.size()), 1);
  for (std::size_t i = 0; i < samplers.size(); ++i) {
    f.glActiveTexture(GLenum(GL_TEXTURE0 + i));
    f.glBindTexture(GL_TEXTURE_2D, samplers[i]->id);
    p.setUniformValue(QByteArray("uTex").append(QByteArray::number(qulonglong(i))).constData(), GLint(i));
  }
  f.glBindVertexArray(gl.vao());
  f.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  f.glBindVertexArray(0);
  f.glActiveTexture(GL_TEXTURE0);
  p.release();
  f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return out;
}

// The source of a program compiled per blur radius: the taps, then the rest.
QByteArray withBlurTaps(int radius, const char* rest) {
  return QByteArray("#version 330 core\n#define R ") + QByteArray::number(radius) + kBlurTaps + rest;
}

// Sets uK to the weights of the taps 0 to the radius of sigma's kernel.
void setBlurWeights(QOpenGLShaderProgram& p, double sigma) {
  const std::vector<double> kernel = gaussianKernel(sigma);
  const std::vector<float> weights(kernel.begin() + std::ptrdiff_t(kernel.size() / 2), kernel.end());
  p.bind();
  p.setUniformValueArray("uK", weights.data(), int(weights.size()), 1);
  p.release();
}

// The blur program of this radius with the weights of sigma set, or the wide one.
QOpenGLShaderProgram* blurProgram(int radius, double sigma) {
  auto& gl = PhotoGl::instance();
  if (radius >= kWideBlur) return gl.builtIn(kWideBlurKey, kWideBlurStage);
  QOpenGLShaderProgram* p = gl.builtIn(kBlur + QString::number(radius), withBlurTaps(radius, kBlurStage));
  if (p) setBlurWeights(*p, sigma);
  return p;
}

// One axis of the blur: across its rows into a 16-bit texture, or down its columns.
TexPtr blurHalf(QOpenGLShaderProgram& p, const TexPtr& in, const FiltroImmagine& blur, bool down) {
  const std::vector<float> u = {float(in->w),       float(in->h),
                                float(blur.raggio), float(std::ceil(3 * blur.raggio)),
                                down ? 1.0f : 0.0f, blur.bordiTrasparenti ? 1.0f : 0.0f};
  return draw(p, u, {in.get()}, in->w, in->h, !down);
}

TexPtr filterTex(const TexPtr& in, const FiltroImmagine& filter) {
  auto& gl = PhotoGl::instance();
  const float w = float(in->w);
  const float h = float(in->h);
  switch (filter.tipo) {
    case FiltroImmagine::Tipo::sfocatura: {
      if (!(filter.raggio > 0)) return in;
      const int radius = int(std::ceil(3 * filter.raggio));  // as the kernel's own radius
      QOpenGLShaderProgram* p = blurProgram(radius, filter.raggio);
      if (!p) return in;
      const TexPtr across = blurHalf(*p, in, filter, false);
      return blurHalf(*p, across, filter, true);
    }
    case FiltroImmagine::Tipo::erosione:
    case FiltroImmagine::Tipo::dilatazione: {
      QOpenGLShaderProgram* p = gl.builtIn(kMorphology, kMorphologyStage);
      const double r = std::round(filter.raggio);
      if (!p || !(r >= 1)) return in;
      const float dilate = filter.tipo == FiltroImmagine::Tipo::dilatazione ? 1 : 0;
      return draw(*p, {w, h, float(std::min(r, 64.0)), dilate, 0, 0}, {in.get()}, in->w, in->h);
    }
    case FiltroImmagine::Tipo::matrice: {
      QOpenGLShaderProgram* p = gl.builtIn(kMatrix, kMatrixStage);
      if (!p) return in;
      std::vector<float> u = {w, h, 0, 0};
      for (double v : filter.matrice) u.push_back(float(v));
      return draw(*p, u, {in.get()}, in->w, in->h);
    }
  }
  return in;
}

// ---- the CPU twins of the filters, for a process without OpenGL

QImage blurCpu(const QImage& image, double sigma, bool transparentEdges) {
  QImage src = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  const int w = src.width();
  const int h = src.height();
  const std::vector<double> k = gaussianKernel(sigma);
  const int r = int(k.size() / 2);
  std::vector<double> across(std::size_t(w) * std::size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = src.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      double s[4] = {0, 0, 0, 0};
      for (int i = -r; i <= r; ++i) {
        int xx = x + i;
        if ((xx < 0 || xx >= w) && transparentEdges) continue;
        xx = std::clamp(xx, 0, w - 1);
        for (int c = 0; c < 4; ++c) s[c] += k[std::size_t(i + r)] * row[xx * 4 + c];
      }
      for (int c = 0; c < 4; ++c)
        across[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)] = s[c];
    }
  }
  QImage out(w, h, QImage::Format_RGBA8888_Premultiplied);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = out.scanLine(y);
    for (int x = 0; x < w; ++x) {
      double s[4] = {0, 0, 0, 0};
      for (int i = -r; i <= r; ++i) {
        int yy = y + i;
        if ((yy < 0 || yy >= h) && transparentEdges) continue;
        yy = std::clamp(yy, 0, h - 1);
        const double* p = across.data() + (std::size_t(yy) * std::size_t(w) + std::size_t(x)) * 4;
        for (int c = 0; c < 4; ++c) s[c] += k[std::size_t(i + r)] * p[c];
      }
      for (int c = 0; c < 4; ++c) row[x * 4 + c] = toByte(s[c]);
    }
  }
  return out;
}

QImage morphologyCpu(const QImage& image, int r, bool dilate) {
  const QImage src = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  QImage out = src.copy();
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x)
      for (int c = 0; c < 4; ++c) {
        int v = src.constScanLine(y)[x * 4 + c];
        for (int yy = std::max(0, y - r); yy <= std::min(src.height() - 1, y + r); ++yy)
          for (int xx = std::max(0, x - r); xx <= std::min(src.width() - 1, x + r); ++xx) {
            const int n = src.constScanLine(yy)[xx * 4 + c];
            v = dilate ? std::max(v, n) : std::min(v, n);
          }
        out.scanLine(y)[x * 4 + c] = std::uint8_t(v);
      }
  return out;
}

QImage matrixCpu(const QImage& image, const std::array<double, 20>& m) {
  QImage out = image.convertToFormat(QImage::Format_RGBA8888);
  for (int y = 0; y < out.height(); ++y) {
    std::uint8_t* row = out.scanLine(y);
    for (int x = 0; x < out.width(); ++x) {
      std::uint8_t* p = row + x * 4;
      const double in[4] = {double(p[0]), double(p[1]), double(p[2]), double(p[3])};
      for (int o = 0; o < 4; ++o) {
        const double* r = m.data() + o * 5;
        p[o] = toByte(r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4]);
      }
    }
  }
  return out;
}

QImage filterCpu(const QImage& image, const FiltroImmagine& filter) {
  switch (filter.tipo) {
    case FiltroImmagine::Tipo::sfocatura:
      return filter.raggio > 0 ? blurCpu(image, filter.raggio, filter.bordiTrasparenti) : image.copy();
    case FiltroImmagine::Tipo::erosione:
    case FiltroImmagine::Tipo::dilatazione: {
      const double r = std::round(filter.raggio);
      if (!(r >= 1)) return image.copy();
      return morphologyCpu(image, int(std::min(r, 64.0)), filter.tipo == FiltroImmagine::Tipo::dilatazione);
    }
    case FiltroImmagine::Tipo::matrice:
      return matrixCpu(image, filter.matrice);
  }
  return image.copy();
}

// ---- the registry

struct Registry {
  std::optional<QFuture<void>> loading;
};

Registry& registry() {
  static Registry r;
  return r;
}

void _load(const QString& name) {
  const QString file = QStringLiteral("shaders/") + name + QStringLiteral(".frag");
  Current current;
  // The package's copy first; one that is there but does not compile gives way to the next.
  for (const QString& key : {QStringLiteral("packages/orv_design_core/") + file, file}) {
    const std::optional<QByteArray> source = AssetStore::instance().load(key);
    if (current && source && !source->isEmpty() && PhotoGl::instance().compile(name, *source)) return;
  }
  Logger::instance().print(QStringLiteral("PhotoGpu: shader ") + name + QStringLiteral(" non caricato"));
}

void _loadAll() {
  for (const auto& [name, floats] : PhotoGpu::shaders()) _load(name);
}

int floatsOf(const QString& name) {
  for (const auto& [n, floats] : PhotoGpu::shaders())
    if (n == name) return floats;
  return 0;
}

// Runs a registered photo program on textures.
std::optional<TexPtr> runTex(const QString& name, const std::vector<float>& floats,
                             const std::vector<const Tex*>& samplers, int w, int h) {
  QOpenGLShaderProgram* p = PhotoGl::instance().program(name);
  if (!p) return std::nullopt;
  return draw(*p, floats, samplers, w, h);
}

template <std::size_t N>
std::vector<float> asVector(const std::array<float, N>& a) {
  return std::vector<float>(a.begin(), a.end());
}

std::optional<TexPtr> rumoreTex(const TexPtr& in, double strength) {
  const std::vector<float> u = {float(in->w), float(in->h), float(std::clamp(strength, 0.0, 1.0)), 0, 0, 0};
  return runTex(QStringLiteral("photo_denoise"), u, {in.get()}, in->w, in->h);
}

std::optional<TexPtr> coloreTex(const TexPtr& in, const PhotoFilters& f) {
  return runTex(QStringLiteral("photo_color"), asVector(PhotoFiltersGpu::_coloreFloats(in->w, in->h, f)),
                {in.get()}, in->w, in->h);
}

// The source with these lines after its first (its "#version"); none without one or when the
// source does not name the hook it is joined by (an older form of the shader).
std::optional<QByteArray> withDefines(const QByteArray* source, const char* hook, const char* defines) {
  if (!source || !source->startsWith("#version") || !source->contains(hook)) return std::nullopt;
  const qsizetype end = source->indexOf('\n');
  if (end < 0) return std::nullopt;
  QByteArray out = *source;
  out.insert(end + 1, defines);
  return out;
}

// The end of the blur down the columns, for "photo_unsharp" compiled with ORV_BLUR_DOWN:
// sampler 1 holds the rows blurred, and the blur is rounded as an 8-bit image holds it.
constexpr const char* kBlurDown = R"(
uniform float uF[6];
uniform sampler2D uTex1;
vec4 blurred(ivec2 p) {
  vec4 b = blurTaps(uTex1, p, ivec2(uF[0], uF[1]), ivec2(0, 1), false);
  return floor(b * 255.0 + 0.5) / 255.0;
}
)";

// "photo_unsharp" finishing its blur of this radius itself, saving a pass; none when it does
// not link.
QOpenGLShaderProgram* unsharpBlurringDown(int radius) {
  auto& gl = PhotoGl::instance();
  const std::optional<QByteArray> unsharp =
      withDefines(gl.source(QStringLiteral("photo_unsharp")), "ORV_BLUR_DOWN", "#define ORV_BLUR_DOWN\n");
  if (!unsharp || radius >= kWideBlur) return nullptr;
  return gl.joined(QStringLiteral("photo_unsharp+") + QString::number(radius),
                   {*unsharp, withBlurTaps(radius, kBlurDown)});
}

std::optional<TexPtr> nitidezzaTex(const TexPtr& in, const PhotoFilters& f) {
  if (!PhotoGl::instance().program(QStringLiteral("photo_unsharp"))) return std::nullopt;
  const FiltroImmagine blur = FiltroImmagine::sfocatura(std::clamp(f.raggio, 0.5, 20.0));
  const std::vector<float> u = {float(in->w),
                                float(in->h),
                                float(std::clamp(f.nitidezza, 0.0, 3.0)),
                                float(std::clamp(f.sogliaNitidezza, 0.0, 64.0) / 255),
                                0,
                                0};
  const int radius = int(std::ceil(3 * blur.raggio));
  QOpenGLShaderProgram* rows = blurProgram(radius, blur.raggio);
  QOpenGLShaderProgram* down = unsharpBlurringDown(radius);
  if (rows && down) {
    setBlurWeights(*down, blur.raggio);
    const TexPtr across = blurHalf(*rows, in, blur, false);
    return draw(*down, u, {in.get(), across.get()}, in->w, in->h);
  }
  const TexPtr blurred = filterTex(in, blur);
  return runTex(QStringLiteral("photo_unsharp"), u, {in.get(), blurred.get()}, in->w, in->h);
}

// "photo_adjust" compiled with a hook of its own (or none) and, when `withColour`, ending with
// the colour filters of "photo_color" (saving their pass); none when a shader is missing, lacks
// the hook or they do not link. The colour shader's names that the adjust shader also has are
// renamed in its copy, and its main is left unused.
QOpenGLShaderProgram* adjustVariant(const char* hook, bool withColour) {
  auto& gl = PhotoGl::instance();
  if (!hook && !withColour) return gl.program(QStringLiteral("photo_adjust"));
  QByteArray defines;
  if (hook) defines += QByteArray("#define ") + hook + '\n';
  if (withColour) defines += "#define ORV_THEN_COLOUR\n";
  const QByteArray* source = gl.source(QStringLiteral("photo_adjust"));
  if (withColour && (!source || !source->contains("ORV_THEN_COLOUR"))) return nullptr;
  const std::optional<QByteArray> adjust = withDefines(source, hook ? hook : "ORV_THEN_COLOUR", defines);
  if (!adjust) return nullptr;
  std::vector<QByteArray> fragments = {*adjust};
  if (withColour) {
    const std::optional<QByteArray> colour =
        withDefines(gl.source(QStringLiteral("photo_color")), "colourFilters",
                    "#define main colourMain\n#define uF uColour\n#define straight colourStraight\n"
                    "#define luma colourLuma\n");
    if (!colour) return nullptr;
    fragments.push_back(*colour);
  }
  const QString key = QStringLiteral("photo_adjust+") + QString::fromLatin1(hook ? hook : "") +
                      (withColour ? QStringLiteral("+photo_color") : QString());
  return gl.joined(key, fragments);
}

// The base pass, with the colour filters in it when they are on and can join it (then
// `coloured` is set); none without "photo_adjust". When the sharpening is on it reads the
// sliders of nine pixels: then they run once a pixel in a pass of their own first.
std::optional<TexPtr> baseTex(const TexPtr& in, const PhotoAdjustments& a, bool& coloured) {
  if (!PhotoGl::instance().program(QStringLiteral("photo_adjust"))) return std::nullopt;
  const std::vector<float> u = asVector(PhotoGpu::_baseFloats(in->w, in->h, a));
  QOpenGLShaderProgram* sliders = u[9] > 0.02f ? adjustVariant("ORV_SLIDERS_ONLY", false) : nullptr;
  const char* from = sliders && adjustVariant("ORV_SLIDERS_READ", false) ? "ORV_SLIDERS_READ" : nullptr;
  QOpenGLShaderProgram* p = a.filters.coloreOn() ? adjustVariant(from, true) : nullptr;
  coloured = p != nullptr;
  if (coloured) {
    const std::array<float, 50> colour = PhotoFiltersGpu::_coloreFloats(in->w, in->h, a.filters);
    p->bind();
    p->setUniformValueArray("uColour", colour.data(), int(colour.size()), 1);
    p->release();
  } else {
    p = adjustVariant(from, false);
  }
  const TexPtr source = from ? draw(*sliders, u, {in.get()}, in->w, in->h) : in;
  const TexPtr lut = upload(PhotoGpu::lutImage(a.buildChannelLuts()));
  return draw(*p, u, {source.get(), lut.get()}, in->w, in->h);
}

}  // namespace

// ---- FiltroImmagine, FotoShader

FiltroImmagine FiltroImmagine::sfocatura(double sigma, bool bordiTrasparenti) {
  FiltroImmagine f;
  f.tipo = Tipo::sfocatura;
  f.raggio = sigma;
  f.bordiTrasparenti = bordiTrasparenti;
  return f;
}

FiltroImmagine FiltroImmagine::erosione(double raggio) {
  FiltroImmagine f;
  f.tipo = Tipo::erosione;
  f.raggio = raggio;
  return f;
}

FiltroImmagine FiltroImmagine::dilatazione(double raggio) {
  FiltroImmagine f;
  f.tipo = Tipo::dilatazione;
  f.raggio = raggio;
  return f;
}

FiltroImmagine FiltroImmagine::colori(const std::array<double, 20>& matrice) {
  FiltroImmagine f;
  f.tipo = Tipo::matrice;
  f.matrice = matrice;
  return f;
}

void FotoShader::setFloat(int index, double value) {
  if (index >= 0 && index < floats()) valori_[std::size_t(index)] = float(value);
}

void FotoShader::setImageSampler(int index, const QImage& image) {
  if (index >= 0 && index < 2) campioni_[std::size_t(index)] = image;
}

// ---- PhotoGpu

const std::vector<std::pair<QString, int>>& PhotoGpu::shaders() {
  static const std::vector<std::pair<QString, int>> all = {
      {QStringLiteral("photo_adjust"), 18}, {QStringLiteral("stencil_tone"), 14},
      {QStringLiteral("stencil_edges"), 6}, {QStringLiteral("photo_color"), 50},
      {QStringLiteral("photo_denoise"), 6}, {QStringLiteral("photo_unsharp"), 6},
      {QStringLiteral("photo_heal"), 2},
  };
  return all;
}

QFuture<void> PhotoGpu::ensureLoaded() {
  Registry& r = registry();
  if (!r.loading) {
    _loadAll();
    r.loading = QtFuture::makeReadyFuture();
  }
  return *r.loading;
}

bool PhotoGpu::registered(const QString& name) {
  return PhotoGl::instance().program(name) != nullptr;
}

bool PhotoGpu::ready() {
  return registered(QStringLiteral("photo_adjust"));
}

bool PhotoGpu::accelerated() {
  if (!ready()) return false;
  PhotoGl& gl = PhotoGl::instance();
  return !gl.pretended.value_or(gl.software());
}

bool PhotoGpu::_rendererSoftware(const QString& renderer) {
  static const char* const kSoftware[] = {"llvmpipe",
                                          "softpipe",
                                          "swrast",
                                          "swiftshader",
                                          "software rasterizer",
                                          "gdi generic",
                                          "microsoft basic render"};
  const QString name = renderer.toLower();
  return std::any_of(std::begin(kSoftware), std::end(kSoftware),
                     [&](const char* s) { return name.contains(QLatin1String(s)); });
}

void PhotoGpu::_fingiRenderer(std::optional<bool> software) {
  PhotoGl::instance().pretended = software;
}

bool PhotoGpu::stencilReady() {
  return registered(QStringLiteral("stencil_tone")) && registered(QStringLiteral("stencil_edges"));
}

void PhotoGpu::_ricomincia() {
  registry().loading.reset();
  Current current;
  PhotoGl::instance().forgetPhotoPrograms();
}

std::optional<FotoShader> PhotoGpu::shader(const QString& name) {
  if (!registered(name)) return std::nullopt;
  FotoShader s;
  s.nome_ = name;
  s.valori_.assign(std::size_t(floatsOf(name)), 0.0f);
  return s;
}

std::optional<QImage> PhotoGpu::drawShader(const FotoShader& shader, int width, int height) {
  Current current;
  if (!current || width <= 0 || height <= 0) return std::nullopt;
  std::vector<TexPtr> held;
  std::vector<const Tex*> samplers;
  for (const QImage& image : shader.campioni_) {
    if (image.isNull()) break;
    held.push_back(upload(image));
    samplers.push_back(held.back().get());
  }
  const std::optional<TexPtr> out = runTex(shader.nome_, shader.valori_, samplers, width, height);
  if (!out) return std::nullopt;
  return readBack(**out);
}

QImage PhotoGpu::filtered(const QImage& image, const FiltroImmagine& filter) {
  if (image.isNull()) return image;
  Current current;
  if (!current) return filterCpu(image, filter);
  const TexPtr in = upload(image);
  return readBack(*filterTex(in, filter));
}

QImage PhotoGpu::filteredCpu(const QImage& image, const FiltroImmagine& filter) {
  return image.isNull() ? image : filterCpu(image, filter);
}

QImage PhotoGpu::downscaled(const QImage& image, int side) {
  const int longSide = std::max(image.width(), image.height());
  const double scale = longSide > side && longSide > 0 ? double(side) / longSide : 1.0;
  const int w = std::max(1, int(std::round(image.width() * scale)));
  const int h = std::max(1, int(std::round(image.height() * scale)));
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(0, 0, w, h), image);
  painter.end();
  return out;
}

QImage PhotoGpu::lutImage(const std::array<std::uint8_t, 768>& table) {
  QImage out(256, 1, QImage::Format_RGBA8888);
  std::uint8_t* p = out.scanLine(0);
  for (std::size_t x = 0; x < 256; ++x) {
    p[x * 4] = table[x];
    p[x * 4 + 1] = table[256 + x];
    p[x * 4 + 2] = table[512 + x];
    p[x * 4 + 3] = 255;
  }
  return out;
}

std::array<float, 18> PhotoGpu::_baseFloats(int width, int height, const PhotoAdjustments& a) {
  const std::array<double, 10> v = PhotoEditJob::of(a.params).values();
  std::array<float, 18> u{};
  u[0] = float(width);
  u[1] = float(height);
  for (std::size_t i = 0; i < 10; ++i) u[2 + i] = float(v[i]);
  u[12] = a.mono ? 1 : 0;
  u[13] = a.lutIsIdentity() ? 0 : 1;
  const MonoMix mix = a.mono.value_or(MonoMix{});
  u[14] = float(mix.r);
  u[15] = float(mix.g);
  u[16] = float(mix.b);
  return u;
}

std::optional<QImage> PhotoGpu::adjust(const QImage& image, const PhotoAdjustments& a) {
  if (image.isNull()) return std::nullopt;
  Current current;
  if (!current || !ready()) return std::nullopt;
  TexPtr t = upload(image);
  if (a.filters.rumore > 0.001) {
    const std::optional<TexPtr> denoised = rumoreTex(t, a.filters.rumore);
    if (!denoised) return std::nullopt;
    t = *denoised;
  }
  bool colourDone = false;
  std::optional<TexPtr> base = baseTex(t, a, colourDone);
  if (!base) return std::nullopt;
  t = *base;
  if (a.filters.coloreOn() && !colourDone) {
    const std::optional<TexPtr> coloured = coloreTex(t, a.filters);
    if (!coloured) return std::nullopt;
    t = *coloured;
  }
  if (a.filters.nitidezza > 0.001) {
    const std::optional<TexPtr> sharp = nitidezzaTex(t, a.filters);
    if (!sharp) return std::nullopt;
    t = *sharp;
  }
  return readBack(*t);
}

// ---- PhotoFiltersGpu

std::array<float, 50> PhotoFiltersGpu::_coloreFloats(int width, int height, const PhotoFilters& f) {
  std::array<float, 50> u{};
  u[0] = float(width);
  u[1] = float(height);
  for (std::size_t i = 0; i < 8; ++i) {
    u[2 + i * 3] = float(f.tinte[i].hue);
    u[3 + i * 3] = float(f.tinte[i].sat);
    u[4 + i * 3] = float(f.tinte[i].lum);
  }
  const auto balance = [&u](std::size_t at, const ToneBalance& b) {
    u[at] = float(b.r);
    u[at + 1] = float(b.g);
    u[at + 2] = float(b.b);
  };
  balance(26, f.ombre);
  u[29] = f.mantieniLuminosita ? 1 : 0;
  balance(30, f.medi);
  u[33] = f.bilanciamentoOn() ? 1 : 0;
  balance(34, f.luci);
  u[38] = f.posterizza >= 2 ? float(f.posterizza) : 0;
  u[39] = f.soglia ? 1 : 0;
  u[40] = float(f.soglia.value_or(0.5));
  u[41] = f.tinteOn() ? 1 : 0;
  u[42] = float(f.tonalita);
  u[43] = f.colora ? 1 : 0;
  u[44] = float(f.forzaColora);
  u[45] = f.globaleOn() ? 1 : 0;
  u[46] = float(f.neutri.hue);
  u[47] = float(f.neutri.lum);
  u[49] = f.neutriOn() ? 1 : 0;
  return u;
}

std::optional<QImage> PhotoFiltersGpu::rumore(const QImage& image, double strength) {
  Current current;
  if (!current || image.isNull()) return std::nullopt;
  const std::optional<TexPtr> out = rumoreTex(upload(image), strength);
  return out ? std::optional<QImage>(readBack(**out)) : std::nullopt;
}

std::optional<QImage> PhotoFiltersGpu::colore(const QImage& image, const PhotoFilters& filters) {
  Current current;
  if (!current || image.isNull()) return std::nullopt;
  const std::optional<TexPtr> out = coloreTex(upload(image), filters);
  return out ? std::optional<QImage>(readBack(**out)) : std::nullopt;
}

std::optional<QImage> PhotoFiltersGpu::nitidezza(const QImage& image, const PhotoFilters& filters) {
  Current current;
  if (!current || image.isNull()) return std::nullopt;
  const std::optional<TexPtr> out = nitidezzaTex(upload(image), filters);
  return out ? std::optional<QImage>(readBack(**out)) : std::nullopt;
}

}  // namespace orv
