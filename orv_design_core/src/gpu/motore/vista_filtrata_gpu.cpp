#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"

#include <array>

namespace orv {

std::shared_ptr<const ProgrammaVistaFiltrata> caricaVistaFiltrata() {
  if (auto programma = vistaFiltrata()) return programma;
  const std::optional<QByteArray> sorgente =
      caricaShaderDelPackage(QStringLiteral("shaders/vista_filtrata.frag"));
  ContestoGpu* gpu = ContestoGpu::instance();
  // Held only once it compiles: the averaged views are offered only where they can be drawn.
  if (!sorgente || !gpu || !gpu->programma(QStringLiteral("vista_filtrata"), *sorgente)) return nullptr;
  impostaVistaFiltrata(
      std::make_shared<const ProgrammaVistaFiltrata>(ProgrammaVistaFiltrata{QString::fromUtf8(*sorgente)}));
  return vistaFiltrata();
}

bool disegnaMediaGpu(TelaGpu& tela, const GpuImage& image, QPointF offset, double lato) {
  const std::shared_ptr<const ProgrammaVistaFiltrata> programma = vistaFiltrata();
  ContestoGpu* c = ContestoGpu::instance();
  if (!programma || !c || !image) return false;
  QOpenGLShaderProgram* p = c->programma(QStringLiteral("vista_filtrata"), programma->sorgente.toUtf8());
  if (!p) return false;
  tela.usaProgramma(*p, OpGpu::srcOver);
  auto& gl = c->gl();
  std::array<float, 32> u{};
  u[0] = float(offset.x());
  u[1] = float(offset.y());
  u[2] = float(image->width());
  u[3] = float(image->height());
  u[4] = float(lato);
  gl.glUniform1fv(p->uniformLocation("uF"), 32, u.data());
  gl.glActiveTexture(GL_TEXTURE0);
  gl.glBindTexture(GL_TEXTURE_2D, image->id());
  gl.glBindSampler(0, c->campionatore(false));
  p->setUniformValue("uTex0", 0);
  tela.quad(QRectF(offset, QSizeF(image->width(), image->height())));
  return true;
}

}  // namespace orv
