#include "orv_design_core/src/gpu/motore/zona_gpu.h"

#include <QImage>
#include <QPainter>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/surface/blur_sprites.h"

namespace orv {

bool apriZonaDelTratto(LivelloGpu& livello, const std::optional<ZonaScelta>& zona, int w, int h) {
  if (!zona || zona->vuota()) return false;
  if (livello.zona) return true;
  livello.posaTasselli();
  livello.zona = ZonaDelTratto{livello.inchiostroGrezzo(), mascheraDellaZona(*zona, w, h)};
  return true;
}

GpuImage mascheraDellaZona(const ZonaScelta& zona, int w, int h) {
  const double e = std::max(zona.bordo(), 0.0);
  const double g = 3 * e + 2;
  const QPainterPath path = zona.percorso(QRectF(-g, -g, w + 2 * g, h + 2 * g));
  QImage mask(w, h, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, Qt::white);
  }
  if (e > 0) gaussianBlur(mask, e / 2);
  return immagineDaQImage(mask);
}

void disegnaNellaZona(TelaGpu& tela, const ZonaDelTratto& z, const DisegnoGpu& disegno) {
  tela.saveLayer(std::nullopt);
  disegno(tela);
  tela.drawImage(z.maschera, QPointF(0, 0), pittura(OpGpu::dstIn));
  tela.restore();
  if (!z.inchiostroPrima) return;
  tela.saveLayer(std::nullopt, pittura(OpGpu::plus));
  tela.drawImage(z.inchiostroPrima, QPointF(0, 0));
  tela.drawImage(z.maschera, QPointF(0, 0), pittura(OpGpu::dstOut));
  tela.restore();
}

GpuImage inchiostroNellaZona(const ZonaDelTratto& z, const GpuImage& inchiostro, int w, int h) {
  return immagineDa(w, h, [&](TelaGpu& t) {
    disegnaNellaZona(t, z, [&](TelaGpu& d) {
      if (inchiostro) d.drawImage(inchiostro, QPointF(0, 0));
    });
  });
}

void chiudiZonaDelTratto(LivelloGpu& livello, int w, int h) {
  if (!livello.zona) return;
  ZonaDelTratto z = std::move(*livello.zona);
  livello.zona.reset();
  livello.posaTasselli();
  livello.sostituisciInchiostro(inchiostroNellaZona(z, livello.inchiostroGrezzo(), w, h));
  z.libera();
}

}  // namespace orv
