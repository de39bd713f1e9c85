#include "orv_design_core/src/gpu/motore/tratto_al_massimo.h"

#include <QOpenGLShaderProgram>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"

namespace orv {

bool componeAlMassimo(const ConfigPennello& c) {
  return inCopertura(c);
}

bool siMescola(const ConfigPennello& c) {
  return c.wetMix > 0 && (componeAlMassimo(c) || c.kind == GpuBrushKind::technicalPen ||
                          c.kind == GpuBrushKind::texturedStamp);
}

bool dentroLaLinea(const ConfigPennello& c) {
  return c.restaDentroLaLinea && c.kind != GpuBrushKind::eraser && c.kind != GpuBrushKind::sfumino &&
         c.kind != GpuBrushKind::riempimento;
}

MatriceColore filtroCopertura(const std::array<double, 4>& rgba, int canale) {
  MatriceColore m{};
  m[4] = float(255 * rgba[0]);
  m[9] = float(255 * rgba[1]);
  m[14] = float(255 * rgba[2]);
  m[std::size_t(15 + canale)] = 1;
  return m;
}

void posaCopertura(TelaGpu& tela, const GpuImage& copertura, const std::array<double, 4>& rgba) {
  PaintGpu p;
  p.filtro = filtroCopertura(rgba);
  tela.drawImage(copertura, QPointF(0, 0), p);
}

GpuImage coperturaCresciuta(const GpuImage& precedente, int w, int h, const DisegnoGpu& disegno) {
  return immagineDa(w, h, [&](TelaGpu& t) {
    if (precedente)
      t.drawImage(precedente, QPointF(0, 0));
    else
      t.fillRect(QRectF(0, 0, w, h), {0, 0, 0, 1});
    disegno(t);
  });
}

void disegnaPosa(TelaGpu& tela, const QRectF& rect, const GpuImage& copertura,
                 const std::array<double, 4>& rgba, QOpenGLShaderProgram& p, QPointF offset, OpGpu op) {
  if (!copertura) return;
  ContestoGpu* c = ContestoGpu::instance();
  auto& gl = c->gl();
  tela.usaProgramma(p, op);
  std::array<float, 32> u{};
  u[0] = float(copertura->width());
  u[1] = float(copertura->height());
  u[2] = float(rgba[0]);
  u[3] = float(rgba[1]);
  u[4] = float(rgba[2]);
  u[5] = 1;
  u[6] = float(offset.x());
  u[7] = float(offset.y());
  gl.glUniform1fv(p.uniformLocation("uF"), 32, u.data());
  gl.glActiveTexture(GL_TEXTURE0);
  gl.glBindTexture(GL_TEXTURE_2D, copertura->id());
  gl.glBindSampler(0, c->campionatore(false));
  p.setUniformValue("uTex0", 0);
  tela.quad(rect);
}

GpuImage posaConShader(const GpuImage& copertura, const std::array<double, 4>& rgba, QOpenGLShaderProgram& p,
                       QPointF posa) {
  const int w = copertura->width();
  const int h = copertura->height();
  const QPointF offset = -posa;
  return immagineDa(w, h, [&](TelaGpu& t) {
    t.translate(posa.x(), posa.y());
    disegnaPosa(t, QRectF(offset, QSizeF(w, h)), copertura, rgba, p, offset, OpGpu::srcOver);
  });
}

void trattoAlMassimo(TelaGpu& tela, const QRectF& rect, const std::array<double, 4>& rgba,
                     const DisegnoGpu& timbri, QOpenGLShaderProgram* posa, QPointF offsetPosa) {
  if (!posa) {
    PaintGpu p;
    p.filtro = filtroCopertura(rgba);
    // The layer starts black and opaque over the stamps' rectangle: the stamps raise its
    // colour to their coverage.
    tela.saveLayer(rect, p, {0, 0, 0, 1});
    timbri(tela);
    tela.restore();
    return;
  }
  const GpuImage copertura =
      coperturaCresciuta(nullptr, int(std::ceil(rect.right())), int(std::ceil(rect.bottom())), timbri);
  if (!copertura) return;
  const GpuImage posata = posaConShader(copertura, rgba, *posa, offsetPosa);
  tela.drawImage(posata, QPointF(0, 0));
}

namespace {

// Strokes laid from one offscreen image at most; their rectangles are compared one to one.
constexpr std::size_t kVociPerImmagine = 256;

void soloIlCanale(int canale, bool ancheOpacita) {
  ContestoGpu::instance()->gl().glColorMask(canale == 0, canale == 1, canale == 2, ancheOpacita);
}

}  // namespace

void CopertureInCanali::aggiungi(const QRect& rect, const std::array<double, 4>& rgba,
                                 const DisegnoGpu& timbri) {
  if (rect.isEmpty()) return;
  const auto libero = [&](const std::vector<QRect>& presi) {
    return std::none_of(presi.begin(), presi.end(), [&](const QRect& r) { return r.intersects(rect); });
  };
  auto canale = std::find_if(occupati_.begin(), occupati_.end(), libero);
  if (canale == occupati_.end() || voci_.size() >= kVociPerImmagine) {
    chiudi();
    canale = occupati_.begin();
  }
  const int c = int(canale - occupati_.begin());
  if (!copertura_) {
    ContestoGpu* gpu = ContestoGpu::instance();
    immagine_ = std::make_shared<GpuTexture>(gpu->prendiTexture(w_, h_), w_, h_);
    copertura_ = std::make_unique<TelaGpu>(immagine_->id(), w_, h_);
  }
  // The stroke's channel starts at no coverage over its rectangle, where the image is opaque,
  // and its stamps raise that channel alone.
  copertura_->save();
  copertura_->ritaglia(rect);
  soloIlCanale(c, true);
  copertura_->clear({0, 0, 0, 1});
  soloIlCanale(c, false);
  timbri(*copertura_);
  ContestoGpu::instance()->gl().glColorMask(true, true, true, true);
  copertura_->restore();
  canale->push_back(rect);
  voci_.push_back(Voce{rect, c, rgba});
}

void CopertureInCanali::chiudi() {
  if (voci_.empty()) return;
  copertura_.reset();
  for (const Voce& v : voci_) {
    tela_.save();
    tela_.ritaglia(v.rect);
    PaintGpu p;
    p.filtro = filtroCopertura(v.rgba, v.canale);
    tela_.drawImage(immagine_, QPointF(0, 0), p);
    tela_.restore();
  }
  immagine_.reset();
  voci_.clear();
  for (std::vector<QRect>& presi : occupati_) presi.clear();
}

void mescolaBagnata(TelaGpu& tela, const DisegnoGpu& tratto, const DisegnoGpu& sotto,
                    const std::optional<std::array<double, 4>>& carta, double mix,
                    const std::optional<QRectF>& limiti) {
  const double m = 0.92 * (std::isnan(mix) ? 0.0 : std::clamp(mix, 0.0, 1.0));
  if (m <= 0) {
    tratto(tela);
    return;
  }
  const auto strato = [&](OpGpu op, double alpha, const DisegnoGpu& dentro) {
    tela.saveLayer(limiti, pittura(op, alpha));
    dentro(tela);
    tela.restore();
  };
  if (!carta) {
    strato(OpGpu::dstOut, 1 - m, tratto);
    strato(OpGpu::plus, 1, [&](TelaGpu& t) {
      tratto(t);
      strato(OpGpu::dstOut, m, sotto);
    });
    return;
  }
  strato(OpGpu::dstOut, 1, tratto);
  strato(OpGpu::plus, 1 - m, tratto);
  strato(OpGpu::plus, m, [&](TelaGpu& t) {
    const auto& c = *carta;
    const float a = float(c[3]);
    t.fillRect(limiti.value_or(QRectF(0, 0, t.width(), t.height())),
               {float(c[0]) * a, float(c[1]) * a, float(c[2]) * a, a});
    sotto(t);
    strato(OpGpu::dstIn, 1, tratto);
  });
}

}  // namespace orv
