#include "orv_design_core/src/gpu/motore/composito_gpu.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/documento_gpu.h"
#include "orv_design_core/src/gpu/motore/tasselli_gpu.h"
#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"
#include "orv_design_core/src/gpu/motore/zona_gpu.h"

namespace orv {

namespace {

double alfa(double v) {
  return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
}

double scalaDi(const QTransform& t) {
  return std::min(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

bool haContenuto(const LivelloGpu& l) {
  return l.haInchiostro() || l.haTrattoInCorso();
}

void conTrasformazione(TelaGpu& tela, const std::optional<GpuAffine>& m, const DisegnoGpu& disegno) {
  tela.save();
  if (m) tela.concat(m->comeTrasformazione());
  disegno(tela);
  tela.restore();
}

void _agganciaAlLivelloSotto(TelaGpu& tela, const LivelloGpu& l, const QRectF& r, double s) {
  const LivelloGpu* b = l.sotto;
  if (!b) return;
  tela.saveLayer(r, pittura(OpGpu::dstIn));
  double scala = s;
  if (b->trasformazione) scala *= scalaDellaMatrice(matriceDi(*b->trasformazione));
  conTrasformazione(tela, b->trasformazione, [&](TelaGpu& t) { disegnaContenutoLivello(t, *b, scala); });
  tela.restore();
}

void _applicaMaschera(TelaGpu& tela, const LivelloGpu& l, const QRectF& r, const std::optional<GpuAffine>& m,
                      double scala) {
  const LivelloGpu* k = l.maschera;
  if (!k) return;
  tela.saveLayer(r, pittura(k->mascheraInvertita ? OpGpu::dstIn : OpGpu::dstOut));
  conTrasformazione(tela, m, [&](TelaGpu& t) { _disegnaInchiostro(t, *k, scala); });
  tela.restore();
}

// A layer holding only its laid ink image, unclipped, unmasked and untransformed, drawn at
// full size: that image alone, drawn straight with the layer's opacity and blend, composites
// as the isolated layer holding it would, without the offscreen surface and its second pass.
bool soloInchiostroDritto(const LivelloGpu& l, const QRectF& r, double scala) {
  const GpuImage& ink = l.inchiostroGrezzo();
  return ink && l.immagini.empty() && !l.sotto && !l.maschera && !l.trasformazione && !l.haTrattoInCorso() &&
         l.tasselli().vuota() && r.contains(QRectF(0, 0, ink->width(), ink->height())) &&
         !latoDellaMedia(scala);
}

// One isolated layer of the layer's paint holding the drawing, clipped and masked.
void strato(TelaGpu& tela, const LivelloGpu& l, const QRectF& r, double s, double scalaLivello,
            const PaintGpu& paint, const DisegnoGpu& disegno) {
  tela.saveLayer(r, paint);
  conTrasformazione(tela, l.trasformazione, disegno);
  _agganciaAlLivelloSotto(tela, l, r, s);
  _applicaMaschera(tela, l, r, l.trasformazione, scalaLivello);
  tela.restore();
}

bool interi(const QRectF& r) {
  return r.left() == std::floor(r.left()) && r.top() == std::floor(r.top()) &&
         r.width() == std::floor(r.width()) && r.height() == std::floor(r.height());
}

// BGRA bytes of the rectangle `da` of the texture, written at (a.x, a.y) of a w-wide buffer.
void leggiBgraIn(ContestoGpu& c, const GpuTexture& img, const QRect& da, QPoint a, int w, std::uint8_t* out) {
  auto& gl = c.gl();
  gl.glBindFramebuffer(GL_FRAMEBUFFER, c.fbo());
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, img.id(), 0);
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glPixelStorei(GL_PACK_ROW_LENGTH, w);
  gl.glReadPixels(da.x(), da.y(), da.width(), da.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                  out + (std::size_t(a.y()) * std::size_t(w) + std::size_t(a.x())) * 4);
  gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

// The layer's ink read straight from its textures, or none when the layer holds more than
// ink and has to be drawn to be read.
std::optional<GpuLayerPixels> leggiInchiostroDiretto(const LivelloGpu& l, int w, int h,
                                                     std::vector<std::uint8_t>& riuso) {
  // Ink alone (no placed image, no stroke in progress) is its image with the tiles over it,
  // each replacing what it covers: read those textures as they are instead of drawing them.
  ContestoGpu* c = ContestoGpu::instance();
  if (!c || w < 1 || h < 1 || !l.immagini.empty() || l.haTrattoInCorso()) return std::nullopt;
  const GpuImage& base = l.inchiostroGrezzo();
  if (base && (base->width() != w || base->height() != h)) return std::nullopt;
  const QRectF tutto(0, 0, w, h);
  for (const TasselloGpu& t : l.tasselli().tasselli())
    if (!t.immagine || !interi(t.rettangolo) || !interi(t.coperto) || !tutto.contains(t.coperto) ||
        !t.rettangolo.contains(t.coperto))
      return std::nullopt;
  // A base as large as the layer is read over every byte, so a reused buffer of that size
  // needs no clearing first.
  std::vector<std::uint8_t> bytes = std::move(riuso);
  const std::size_t n = std::size_t(w) * std::size_t(h) * 4;
  if (!base || bytes.size() != n) bytes.assign(n, 0);
  if (base) leggiBgraIn(*c, *base, QRect(0, 0, w, h), QPoint(0, 0), w, bytes.data());
  for (const TasselloGpu& t : l.tasselli().tasselli()) {
    const QRect coperto = t.coperto.toRect();
    if (coperto.isEmpty()) continue;
    leggiBgraIn(*c, *t.immagine, coperto.translated(-t.rettangolo.topLeft().toPoint()), coperto.topLeft(), w,
                bytes.data());
  }
  return GpuLayerPixels{w, h, std::move(bytes)};
}

}  // namespace

GpuImage immagineDa(int w, int h, const DisegnoGpu& disegno) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c || w < 1 || h < 1) return nullptr;
  const GLuint id = c->prendiTexture(w, h);
  auto out = std::make_shared<GpuTexture>(id, w, h);
  {
    TelaGpu tela(id, w, h);
    tela.clear();
    disegno(tela);
  }
  return out;
}

bool riscaldaIComposti(int passo) {
  struct Prova {
    bool pari;
    OpGpu op;
    bool bilineare;
    bool filtro;
  };
  // A software rasteriser keys its code by operator, sampler and whether the image's sides
  // are powers of two.
  static constexpr std::array<Prova, 10> kProve = {{{true, OpGpu::source, true, false},
                                                    {false, OpGpu::source, true, false},
                                                    {true, OpGpu::source, false, false},
                                                    {false, OpGpu::source, false, false},
                                                    {true, OpGpu::srcOver, true, false},
                                                    {false, OpGpu::srcOver, true, false},
                                                    {true, OpGpu::srcOver, false, false},
                                                    {false, OpGpu::srcOver, false, false},
                                                    {true, OpGpu::srcOver, false, true},
                                                    {false, OpGpu::srcOver, false, true}}};
  if (passo < 0 || passo >= int(kProve.size())) return false;
  const Prova& prova = kProve[std::size_t(passo)];
  const GpuImage immagine =
      prova.pari ? immagineDa(16, 16, [](TelaGpu&) {}) : immagineDa(15, 9, [](TelaGpu&) {});
  if (!immagine) return false;
  PaintGpu paint{1, prova.op, std::nullopt, prova.bilineare};
  if (prova.filtro) {
    MatriceColore identita{};
    for (std::size_t i = 0; i < 4; ++i) identita[i * 6] = 1;
    paint.filtro = identita;
  }
  immagineDa(13, 7, [&](TelaGpu& t) {
    // Off the pixel grid, so the draw runs its program rather than becoming a plain copy.
    t.translate(0.25, 0.25);
    t.drawImage(immagine, QPointF(0, 0), paint);
  });
  return true;
}

std::optional<GpuLayerPixels> leggiPixelLivello(const LivelloGpu& l, int w, int h,
                                                std::vector<std::uint8_t> riuso) {
  if (std::optional<GpuLayerPixels> diretti = leggiInchiostroDiretto(l, w, h, riuso)) return diretti;
  const GpuImage img = immagineDa(w, h, [&](TelaGpu& t) { disegnaContenutoLivello(t, l, 1); });
  if (!img) return std::nullopt;
  std::vector<std::uint8_t> bytes = leggiRgba(img);
  if (bytes.empty()) return std::nullopt;
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) std::swap(bytes[i], bytes[i + 2]);
  return GpuLayerPixels{w, h, std::move(bytes)};
}

bool saltatoNelDocumento(const LivelloGpu& l) {
  return l.mascheraDi || !l.visibile || !(l.opacita > 0) || (l.immagini.empty() && !haContenuto(l));
}

void disegnaDocumento(TelaGpu& tela, const DocumentoGpu& doc, QSizeF size, std::optional<double> scala) {
  disegnaLivelli(tela, doc, size, scala.value_or(scalaDi(tela.transform())), 0, doc.livelli.size());
}

void disegnaLivelli(TelaGpu& tela, const DocumentoGpu& doc, QSizeF size, double s, std::size_t da,
                    std::size_t a) {
  const QRectF r(QPointF(0, 0), size);
  std::optional<std::string> gruppo;
  for (std::size_t i = da; i < std::min(a, doc.livelli.size()); ++i) {
    const LivelloGpu& l = *doc.livelli[i];
    if (saltatoNelDocumento(l)) continue;
    gruppo = passaAlGruppo(tela, gruppo, &l, r);
    disegnaLivello(tela, l, r, s);
  }
  passaAlGruppo(tela, gruppo, nullptr, r);
}

std::optional<std::string> passaAlGruppo(TelaGpu& tela, const std::optional<std::string>& corrente,
                                         const LivelloGpu* l, const QRectF& r) {
  const std::optional<std::string> nuovo = l ? l->gruppo : std::nullopt;
  if (nuovo == corrente) return corrente;
  if (corrente) tela.restore();
  if (!l || !nuovo) return std::nullopt;
  tela.saveLayer(r, pittura(l->fusioneDelGruppo, alfa(l->opacitaDelGruppo)));
  return nuovo;
}

void disegnaLivello(TelaGpu& tela, const LivelloGpu& l, const QRectF& r, double s) {
  const double a = alfa(l.opacita);
  const PaintGpu paint = pittura(l.fusione, a);
  const double scalaLivello = l.trasformazione ? s * scalaDellaMatrice(matriceDi(*l.trasformazione)) : s;
  if (soloInchiostroDritto(l, r, scalaLivello)) {
    tela.drawImage(l.inchiostroGrezzo(), QPointF(0, 0), PaintGpu{a, l.fusione, std::nullopt, true});
    return;
  }
  const bool fusioniProprie = std::any_of(l.immagini.begin(), l.immagini.end(),
                                          [](const ImmagineGpu& i) { return i.fusione != OpGpu::srcOver; });
  if (!fusioniProprie) {
    strato(tela, l, r, s, scalaLivello, paint,
           [&](TelaGpu& t) { disegnaContenutoLivello(t, l, scalaLivello); });
    return;
  }
  const bool isolate = l.sotto || l.maschera;
  for (const ImmagineGpu& img : l.immagini) {
    const OpGpu op = img.fusione == OpGpu::srcOver ? l.fusione : img.fusione;
    if (isolate) {
      strato(tela, l, r, s, scalaLivello, pittura(op, alfa(img.opacita * a)),
             [&](TelaGpu& t) { _disegnaImmagine(t, img, OpGpu::srcOver, 1); });
    } else {
      conTrasformazione(tela, l.trasformazione,
                        [&](TelaGpu& t) { _disegnaImmagine(t, img, op, img.opacita * a); });
    }
  }
  if (haContenuto(l))
    strato(tela, l, r, s, scalaLivello, paint, [&](TelaGpu& t) { _disegnaInchiostro(t, l, scalaLivello); });
}

void applicaMaschera(TelaGpu& tela, const LivelloGpu& l, const QRectF& r, double scala) {
  _applicaMaschera(tela, l, r, l.trasformazione, scala);
}

void disegnaContenutoLivello(TelaGpu& tela, const LivelloGpu& l, double scala) {
  disegnaImmaginiDelLivello(tela, l);
  _disegnaInchiostro(tela, l, scala);
}

void disegnaImmaginiDelLivello(TelaGpu& tela, const LivelloGpu& l) {
  for (const ImmagineGpu& img : l.immagini) _disegnaImmagine(tela, img, OpGpu::srcOver, img.opacita);
}

void _disegnaImmagine(TelaGpu& tela, const ImmagineGpu& img, OpGpu op, double opacita) {
  if (!img.immagine) return;
  tela.save();
  tela.concat(img.affine.comeTrasformazione());
  tela.drawImage(img.immagine, QPointF(0, 0), PaintGpu{alfa(opacita), op, std::nullopt, true});
  tela.restore();
}

void _disegnaInchiostro(TelaGpu& tela, const LivelloGpu& l, double scala) {
  const bool isolato = (l.bagnato > 0 || l.trattoBloccato) && l.haTrattoInCorso();
  const DisegnoGpu inchiostro = [&](TelaGpu& t) {
    if (isolato) t.saveLayer(std::nullopt);
    l.disegnaInchiostro(t, scala);
    l.disegnaCopertura(t, scala);
    if (isolato) t.restore();
  };
  if (l.zona)
    disegnaNellaZona(tela, *l.zona, inchiostro);
  else
    inchiostro(tela);
}

void dentroIlLivello(TelaGpu& tela, const LivelloGpu& l, const DisegnoGpu& a, const DisegnoGpu& b) {
  tela.saveLayer(std::nullopt);
  a(tela);
  tela.saveLayer(std::nullopt, pittura(OpGpu::dstIn));
  disegnaImmaginiDelLivello(tela, l);
  b(tela);
  tela.restore();
  tela.restore();
}

void sopraIlLivello(TelaGpu& tela, const LivelloGpu& l, const DisegnoGpu& a, const DisegnoGpu& b) {
  tela.saveLayer(std::nullopt, pittura(OpGpu::dstOut));
  a(tela);
  tela.restore();
  tela.saveLayer(std::nullopt, pittura(OpGpu::plus));
  dentroIlLivello(tela, l, a, b);
  tela.restore();
}

}  // namespace orv
