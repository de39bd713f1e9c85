#include "orv_design_core/src/gpu/motore/tela_gpu.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

namespace orv {

namespace {

// The compositing program, compiled in variants: FILTRO applies the colour matrix, MODI
// blends with the destination read back (the modes beyond Porter-Duff). A variant carries
// only the work it does, which on a software rasteriser is most of a draw's time.
const char* const kComposito = R"(
in vec2 vUnit;
in vec2 vLocal;
uniform sampler2D uTex;
uniform sampler2D uDst;
uniform vec4 uSrc;
uniform vec2 uTexSize;
uniform int uExact;
uniform vec4 uRect;
uniform mat3 uLocale;
uniform float uAlpha;
uniform int uFill;
uniform vec4 uColour;
uniform mat4 uM;
uniform vec4 uOff;
uniform int uMode;
out vec4 o;
#ifdef MODI

float lum(vec3 c) { return dot(c, vec3(0.3, 0.59, 0.11)); }
vec3 clipColor(vec3 c) {
  float l = lum(c);
  float n = min(min(c.r, c.g), c.b);
  float x = max(max(c.r, c.g), c.b);
  if (n < 0.0) c = l + (c - l) * l / (l - n);
  if (x > 1.0) c = l + (c - l) * (1.0 - l) / (x - l);
  return c;
}
vec3 setLum(vec3 c, float l) { return clipColor(c + (l - lum(c))); }
float sat(vec3 c) { return max(max(c.r, c.g), c.b) - min(min(c.r, c.g), c.b); }
vec3 setSat(vec3 c, float s) {
  float mx = max(max(c.r, c.g), c.b);
  float mn = min(min(c.r, c.g), c.b);
  return mx > mn ? (c - mn) * s / (mx - mn) : vec3(0.0);
}
float burn(float b, float s) { return b >= 1.0 ? 1.0 : (s <= 0.0 ? 0.0 : 1.0 - min(1.0, (1.0 - b) / s)); }
float dodge(float b, float s) { return b <= 0.0 ? 0.0 : (s >= 1.0 ? 1.0 : min(1.0, b / (1.0 - s))); }
float hard(float b, float s) { return s <= 0.5 ? b * 2.0 * s : b + (2.0 * s - 1.0) - b * (2.0 * s - 1.0); }
float soft(float b, float s) {
  if (s <= 0.5) return b - (1.0 - 2.0 * s) * b * (1.0 - b);
  float d = b <= 0.25 ? ((16.0 * b - 12.0) * b + 4.0) * b : sqrt(b);
  return b + (2.0 * s - 1.0) * (d - b);
}
vec3 sep(int m, vec3 b, vec3 s) {
  vec3 r;
  for (int i = 0; i < 3; ++i) {
    float x = b[i], y = s[i];
    if (m == 7) r[i] = min(x, y);
    else if (m == 8) r[i] = x * y;
    else if (m == 9) r[i] = burn(x, y);
    else if (m == 10) r[i] = max(x, y);
    else if (m == 11) r[i] = x + y - x * y;
    else if (m == 12) r[i] = dodge(x, y);
    else if (m == 13) r[i] = hard(y, x);
    else if (m == 14) r[i] = soft(x, y);
    else if (m == 15) r[i] = hard(x, y);
    else if (m == 16) r[i] = abs(x - y);
    else r[i] = x + y - 2.0 * x * y;
  }
  return r;
}
vec3 mode(int m, vec3 b, vec3 s) {
  if (m == 18) return setLum(setSat(s, sat(b)), lum(b));
  if (m == 19) return setLum(setSat(b, sat(s)), lum(b));
  if (m == 20) return setLum(s, lum(b));
  if (m == 21) return setLum(b, lum(s));
  return sep(m, b, s);
}
#endif
void main() {
  // The source point from the pixel centre, exact for whole-pixel placements.
  vec2 local = (uLocale * vec3(gl_FragCoord.xy, 1.0)).xy;
  vec2 srcPx = uSrc.xy + (local - uRect.xy) * (uSrc.zw - uSrc.xy) / (uRect.zw - uRect.xy);
  vec4 s = uFill == 1 ? uColour
                      : (uExact == 1 ? texelFetch(uTex, ivec2(floor(srcPx)), 0) : texture(uTex, srcPx / uTexSize));
#ifdef FILTRO
  vec3 straight = s.a > 0.0 ? s.rgb / s.a : vec3(0.0);
  vec4 c = clamp(uM * vec4(straight, s.a) + uOff, 0.0, 1.0);
  s = vec4(c.rgb * c.a, c.a);
#endif
  s *= uAlpha;
#ifdef MODI
  vec4 d = texelFetch(uDst, ivec2(gl_FragCoord.xy), 0);
  vec3 cs = s.a > 0.0 ? s.rgb / s.a : vec3(0.0);
  vec3 cb = d.a > 0.0 ? d.rgb / d.a : vec3(0.0);
  vec3 co = s.rgb * (1.0 - d.a) + d.rgb * (1.0 - s.a) + s.a * d.a * clamp(mode(uMode, cb, cs), 0.0, 1.0);
  o = vec4(co, s.a + d.a * (1.0 - s.a));
#else
  o = s;
#endif
}
)";

bool intero(double v) {
  return v == std::floor(v);
}

// A copy pixel for pixel: any sampling gives the source texels themselves, so they are
// fetched exactly.
bool allineato(const QRectF& src, const QRectF& dst, const QTransform& t) {
  return t.type() <= QTransform::TxTranslate && intero(t.dx()) && intero(t.dy()) &&
         src.size() == dst.size() && intero(src.left()) && intero(src.top()) && intero(dst.left()) &&
         intero(dst.top());
}

// The variant of the compositing program that a paint with this operator and filter needs.
QOpenGLShaderProgram* programmaComposito(ContestoGpu& c, OpGpu op, bool filtro) {
  static const std::array<QByteArray, 4> sorgenti = [] {
    std::array<QByteArray, 4> out;
    for (int v = 0; v < 4; ++v) {
      out[std::size_t(v)] = QByteArray("#version 330 core\n") + ((v & 1) ? "#define FILTRO\n" : "") +
                            ((v & 2) ? "#define MODI\n" : "") + kComposito;
    }
    return out;
  }();
  const int v = (filtro ? 1 : 0) | (isOpAvanzata(op) ? 2 : 0);
  return c.programma(QStringLiteral("__composito%1").arg(v), sorgenti[std::size_t(v)]);
}

// Copies the texels of `area` moved by `da` in the texture `sorgente` into `area` of the
// texture `bersaglio`: what drawing an aligned image with the source operator at full alpha
// gives, without running a program over every pixel. The framebuffer is left on `bersaglio`.
void copiaTexel(ContestoGpu& c, GLuint sorgente, GLuint bersaglio, const QRect& area, QPoint da) {
  auto& gl = c.gl();
  gl.glBindFramebuffer(GL_FRAMEBUFFER, c.fbo());
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sorgente, 0);
  gl.glActiveTexture(GL_TEXTURE0);
  gl.glBindTexture(GL_TEXTURE_2D, bersaglio);
  gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, area.x(), area.y(), area.x() + da.x(), area.y() + da.y(),
                         area.width(), area.height());
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bersaglio, 0);
}

}  // namespace

bool isOpAvanzata(OpGpu op) {
  return static_cast<int>(op) >= static_cast<int>(OpGpu::darken);
}

TelaGpu::TelaGpu(unsigned texture, int width, int height)
    : texture_(texture), width_(width), height_(height) {
  stack_.push_back(Livello{});
}

TelaGpu::~TelaGpu() {
  while (stack_.size() > 1) restore();
}

unsigned TelaGpu::bersaglio() const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    if (it->isolato || it->deviato) return it->texture;
  return texture_;
}

QSize TelaGpu::latoDelBersaglio() const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    if (it->deviato) return it->lato;
  return QSize(width_, height_);
}

void TelaGpu::attiva() {
  ContestoGpu* c = ContestoGpu::instance();
  auto& gl = c->gl();
  gl.glBindFramebuffer(GL_FRAMEBUFFER, c->fbo());
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bersaglio(), 0);
  const QSize lato = latoDelBersaglio();
  gl.glViewport(0, 0, lato.width(), lato.height());
  gl.glBindVertexArray(c->quad());
  if (const std::optional<QRect>& r = ritaglio()) {
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(r->x(), r->y(), r->width(), r->height());
  } else {
    gl.glDisable(GL_SCISSOR_TEST);
  }
}

void TelaGpu::save() {
  Livello l;
  l.matrix = transform();
  l.ritaglio = ritaglio();
  stack_.push_back(l);
}

void TelaGpu::ritaglia(const QRect& dispositivo) {
  stack_.back().ritaglio = dentroIlRitaglio(dispositivo.intersected(QRect(0, 0, width_, height_)));
}

QRect TelaGpu::dentroIlRitaglio(const QRect& area) const {
  const std::optional<QRect>& r = ritaglio();
  return r ? area.intersected(*r) : area;
}

void TelaGpu::copiaDa(const GpuImage& image, const QRect& area) {
  if (!image || image->id() == bersaglio()) return;
  const QRect a = dentroIlRitaglio(area).intersected(QRect(0, 0, image->width(), image->height()));
  if (a.isEmpty()) return;
  copiaTexel(*ContestoGpu::instance(), image->id(), bersaglio(), a, QPoint(0, 0));
}

void TelaGpu::restore() {
  if (stack_.size() <= 1) return;
  Livello top = stack_.back();
  stack_.pop_back();
  if (!top.isolato) return;
  ContestoGpu* c = ContestoGpu::instance();
  const QRectF tutto(0, 0, width_, height_);
  componi(top.texture, tutto, tutto, QTransform(), top.paint, width_, height_, top.limiti);
  c->rendiTexture(top.texture, width_, height_);
}

void TelaGpu::translate(double dx, double dy) {
  stack_.back().matrix = QTransform::fromTranslate(dx, dy) * stack_.back().matrix;
}

void TelaGpu::scale(double sx, double sy) {
  stack_.back().matrix = QTransform::fromScale(sx, sy) * stack_.back().matrix;
}

void TelaGpu::concat(const QTransform& t) {
  stack_.back().matrix = t * stack_.back().matrix;
}

QRect TelaGpu::limitiDispositivo(const QRectF& rect, const QTransform& t) const {
  const QRectF m = t.mapRect(rect);
  const int l = std::max(0, int(std::floor(m.left())));
  const int top = std::max(0, int(std::floor(m.top())));
  const int r = std::min(width_, int(std::ceil(m.right())));
  const int b = std::min(height_, int(std::ceil(m.bottom())));
  return QRect(QPoint(l, top), QPoint(std::max(l, r) - 1, std::max(top, b) - 1));
}

void TelaGpu::saveLayer(const std::optional<QRectF>& bounds, const PaintGpu& paint) {
  saveLayer(bounds, paint, {0, 0, 0, 0});
}

void TelaGpu::saveLayer(const std::optional<QRectF>& bounds, const PaintGpu& paint,
                        const std::array<float, 4>& fondo) {
  ContestoGpu* c = ContestoGpu::instance();
  Livello l;
  l.matrix = transform();
  l.isolato = true;
  l.paint = paint;
  l.ritaglio = ritaglio();
  if (bounds) {
    l.limiti = limitiDispositivo(*bounds, l.matrix);
    // Only the bounds are composed back: the layer clears and draws there alone.
    l.ritaglio = l.ritaglio ? l.ritaglio->intersected(*l.limiti) : *l.limiti;
  }
  l.texture = c->prendiTexture(width_, height_);
  stack_.push_back(l);
  clear(fondo);
}

void TelaGpu::clear(const std::array<float, 4>& colore) {
  attiva();
  auto& gl = ContestoGpu::instance()->gl();
  gl.glClearColor(colore[0], colore[1], colore[2], colore[3]);
  gl.glClear(GL_COLOR_BUFFER_BIT);
}

void TelaGpu::impostaMatrice(QOpenGLShaderProgram& p, const QTransform& t) {
  const float m[9] = {float(t.m11()), float(t.m12()), 0, float(t.m21()), float(t.m22()), 0,
                      float(t.dx()),  float(t.dy()),  1};
  auto& gl = ContestoGpu::instance()->gl();
  gl.glUniformMatrix3fv(p.uniformLocation("uMatrix"), 1, GL_FALSE, m);
  const QTransform i = t.inverted();
  const float inv[9] = {float(i.m11()), float(i.m12()), 0, float(i.m21()), float(i.m22()), 0,
                        float(i.dx()),  float(i.dy()),  1};
  gl.glUniformMatrix3fv(p.uniformLocation("uLocale"), 1, GL_FALSE, inv);
  const QSize lato = latoDelBersaglio();
  p.setUniformValue("uTarget", float(lato.width()), float(lato.height()));
}

void TelaGpu::impostaOp(OpGpu op) {
  auto& gl = ContestoGpu::instance()->gl();
  gl.glEnable(GL_BLEND);
  gl.glBlendEquation(GL_FUNC_ADD);
  switch (op) {
    case OpGpu::source:
      gl.glDisable(GL_BLEND);
      break;
    case OpGpu::dstIn:
      gl.glBlendFunc(GL_ZERO, GL_SRC_ALPHA);
      break;
    case OpGpu::dstOut:
      gl.glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case OpGpu::dstOver:
      gl.glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_ONE);
      break;
    case OpGpu::plus:
      gl.glBlendFunc(GL_ONE, GL_ONE);
      break;
    case OpGpu::massimo:
      gl.glBlendEquation(GL_MAX);
      gl.glBlendFunc(GL_ONE, GL_ONE);
      break;
    case OpGpu::srcOver:
      gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    default:
      gl.glDisable(GL_BLEND);
      break;
  }
}

void TelaGpu::componi(unsigned texture, const QRectF& src, const QRectF& dst, const QTransform& t,
                      const PaintGpu& paint, int texW, int texH, const std::optional<QRect>& scissor) {
  ContestoGpu* c = ContestoGpu::instance();
  QOpenGLShaderProgram* p = programmaComposito(*c, paint.op, paint.filtro.has_value());
  if (!p) return;
  attiva();
  auto& gl = c->gl();
  QRect area = dentroIlRitaglio(limitiDispositivo(dst, t));
  if (scissor) area = area.intersected(*scissor);
  if (area.isEmpty()) return;
  if (texture != 0 && texture != bersaglio() && paint.op == OpGpu::source && !paint.filtro &&
      paint.alpha >= 1 && allineato(src, dst, t)) {
    const QPoint da(int(src.left() - dst.left() - t.dx()), int(src.top() - dst.top() - t.dy()));
    if (QRect(0, 0, texW, texH).contains(area.translated(da))) {
      copiaTexel(*c, texture, bersaglio(), area, da);
      return;
    }
  }
  gl.glEnable(GL_SCISSOR_TEST);
  gl.glScissor(area.x(), area.y(), area.width(), area.height());
  GLuint copia = 0;
  if (isOpAvanzata(paint.op)) {
    copia = c->prendiTexture(width_, height_);
    gl.glActiveTexture(GL_TEXTURE1);
    gl.glBindTexture(GL_TEXTURE_2D, copia);
    gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, area.x(), area.y(), area.x(), area.y(), area.width(),
                           area.height());
  }
  p->bind();
  impostaMatrice(*p, t);
  p->setUniformValue("uRect", QVector4D(dst.left(), dst.top(), dst.right(), dst.bottom()));
  p->setUniformValue("uSrc", QVector4D(src.left(), src.top(), src.right(), src.bottom()));
  p->setUniformValue("uTexSize", float(texW), float(texH));
  p->setUniformValue("uExact", texture != 0 && allineato(src, dst, t) ? 1 : 0);
  p->setUniformValue("uAlpha", float(std::clamp(paint.alpha, 0.0, 1.0)));
  p->setUniformValue("uFill", texture == 0 ? 1 : 0);
  p->setUniformValue("uMode", static_cast<int>(paint.op));
  if (paint.filtro) {
    const MatriceColore& m = *paint.filtro;
    float cols[16];
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) cols[k * 4 + r] = m[std::size_t(r * 5 + k)];
    gl.glUniformMatrix4fv(p->uniformLocation("uM"), 1, GL_FALSE, cols);
    p->setUniformValue("uOff", QVector4D(m[4] / 255.f, m[9] / 255.f, m[14] / 255.f, m[19] / 255.f));
  }
  p->setUniformValue("uTex", 0);
  p->setUniformValue("uDst", 1);
  gl.glActiveTexture(GL_TEXTURE0);
  gl.glBindTexture(GL_TEXTURE_2D, texture);
  gl.glBindSampler(0, c->campionatore(paint.bilineare));
  gl.glBindSampler(1, c->campionatore(false));
  impostaOp(paint.op);
  gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl.glDisable(GL_SCISSOR_TEST);
  if (copia) c->rendiTexture(copia, width_, height_);
}

void TelaGpu::fillRect(const QRectF& rect, const std::array<float, 4>& colore, OpGpu op) {
  ContestoGpu* c = ContestoGpu::instance();
  QOpenGLShaderProgram* p = programmaComposito(*c, op, false);
  if (!p) return;
  p->bind();
  p->setUniformValue("uColour", QVector4D(colore[0], colore[1], colore[2], colore[3]));
  PaintGpu paint;
  paint.op = op;
  componi(0, QRectF(0, 0, 1, 1), rect, transform(), paint, 1, 1, std::nullopt);
}

void TelaGpu::drawImage(const GpuImage& image, const QRectF& src, const QRectF& dst, const PaintGpu& paint) {
  if (!image) return;
  componi(image->id(), src, dst, transform(), paint, image->width(), image->height(), std::nullopt);
}

void TelaGpu::drawImage(const GpuImage& image, QPointF at, const PaintGpu& paint) {
  if (!image) return;
  const QRectF r(0, 0, image->width(), image->height());
  drawImage(image, r, r.translated(at), paint);
}

void TelaGpu::usaProgramma(QOpenGLShaderProgram& programma, OpGpu op) {
  attiva();
  programma.bind();
  impostaMatrice(programma, transform());
  impostaOp(op);
  programma_ = &programma;
}

namespace {

// How many of the rasteriser's squares of the target a rectangle lies in.
int riquadriToccati(const QRect& r) {
  const int k = TelaGpu::kLatoDelRiquadro;
  return (r.right() / k - r.left() / k + 1) * (r.bottom() / k - r.top() / k + 1);
}

}  // namespace

int TelaGpu::disegnaSpartito(const QRectF& dove, double frammenti,
                             const std::function<void(TelaGpu&, const QRectF& parte)>& disegno) {
  ContestoGpu* c = ContestoGpu::instance();
  // A copy: the parts push onto the stack the transform lives in.
  const QTransform t = transform();
  const int fili = c ? c->filiDelRasterizzatore() : 0;
  const bool interi = t.type() <= QTransform::TxTranslate && intero(t.dx()) && intero(t.dy());
  const QRect area = interi ? dentroIlRitaglio(limitiDispositivo(dove, t)) : QRect();
  if (fili < 2 || !interi || frammenti < kFrammentiDaSpartire || area.isEmpty() ||
      riquadriToccati(area) >= fili) {
    disegno(*this, dove);
    return 1;
  }
  // Strips across the region's longer side, one a thread, each in a column (or row) of
  // squares of its own: a stamp meets as few parts as the region's cut allows.
  const int k = kLatoDelRiquadro;
  const bool lungoX = area.width() >= area.height();
  const int lungo = lungoX ? area.width() : area.height();
  const int corto = lungoX ? area.height() : area.width();
  const int spessore = std::clamp((lungo + fili - 1) / fili, std::min(kSpessoreMinimo, lungo), k);
  const int parti = (lungo + spessore - 1) / spessore;
  const int cella = ((corto + k - 1) / k) * k;
  if (parti * (cella / k) <= riquadriToccati(area) || std::max(parti * k, cella) > c->maxTextureSize()) {
    disegno(*this, dove);
    return 1;
  }
  const QSize lato = lungoX ? QSize(parti * k, cella) : QSize(cella, parti * k);
  const GLuint appoggio = c->prendiTexture(lato.width(), lato.height());
  const unsigned qui = bersaglio();
  struct Parte {
    QRect qui;
    QPoint la;
  };
  std::vector<Parte> pezzi;
  pezzi.reserve(std::size_t(parti));
  for (int i = 0; i < parti; ++i) {
    const QRect p = lungoX ? QRect(area.left() + i * spessore, area.top(), spessore, corto)
                           : QRect(area.left(), area.top() + i * spessore, corto, spessore);
    pezzi.push_back({p.intersected(area), lungoX ? QPoint(i * k, 0) : QPoint(0, i * k)});
  }
  // What lies under each part goes with it, as the stamps blend over it.
  for (const Parte& p : pezzi)
    copiaTexel(*c, qui, appoggio, QRect(p.la, p.qui.size()), p.qui.topLeft() - p.la);
  for (const Parte& p : pezzi) {
    const QPoint sposta = p.la - p.qui.topLeft();
    Livello l;
    l.matrix = t * QTransform::fromTranslate(sposta.x(), sposta.y());
    l.deviato = true;
    l.texture = appoggio;
    l.lato = lato;
    l.ritaglio = QRect(p.la, p.qui.size());
    stack_.push_back(l);
    disegno(*this, QRectF(p.qui).translated(-t.dx(), -t.dy()));
    stack_.pop_back();
  }
  for (const Parte& p : pezzi) copiaTexel(*c, appoggio, qui, p.qui, p.la - p.qui.topLeft());
  c->rendiTexture(appoggio, lato.width(), lato.height());
  return parti;
}

void TelaGpu::quad(const QRectF& rect) {
  if (!programma_) return;
  programma_->setUniformValue("uRect", QVector4D(rect.left(), rect.top(), rect.right(), rect.bottom()));
  ContestoGpu::instance()->gl().glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace orv
