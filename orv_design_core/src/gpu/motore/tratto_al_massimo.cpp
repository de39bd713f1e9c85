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

MatriceColore filtroCopertura(const std::array<double, 4>& rgba) {
  MatriceColore m{};
  m[4] = float(255 * rgba[0]);
  m[9] = float(255 * rgba[1]);
  m[14] = float(255 * rgba[2]);
  m[15] = 1;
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
    tela.saveLayer(rect, p);
    tela.fillRect(rect, {0, 0, 0, 1});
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
