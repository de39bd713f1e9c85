#include "orv_design_core/src/gpu/motore/sfumino_gpu.h"

#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/dal_vivo_gpu.h"
#include "orv_design_core/src/gpu/motore/inchiostro_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"
#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"
#include "orv_design_core/src/gpu/motore/tasselli_gpu.h"
#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"

namespace orv {

namespace {

void legaSorgente(QOpenGLShaderProgram& p, const GpuImage& sorgente) {
  ContestoGpu* c = ContestoGpu::instance();
  auto& gl = c->gl();
  gl.glActiveTexture(GL_TEXTURE0);
  gl.glBindTexture(GL_TEXTURE_2D, sorgente->id());
  gl.glBindSampler(0, c->campionatore(true));
  p.setUniformValue("uTex0", 0);
}

}  // namespace

void SfuminoDelTratto::libera() {
  sorgente.reset();
  storia.clear();
}

std::array<float, 32> uniformiSfumino(const ConfigPennello& config, const std::vector<Timbro>& tutti,
                                      std::size_t i, int passo, int larghezza, int altezza) {
  const Timbro& s = tutti[i];
  const GeometriaTimbro g = GeometriaTimbro::di(s, config);
  std::array<float, 32> u = descrizioneDi(GpuBrushKind::sfumino)->imposta(config, s, g, RiferimentoGrana{});
  const std::array<int, 5> prima = precedentiSfumino(int(i));
  for (std::size_t k = 0; k < prima.size(); ++k) {
    u[19 + 2 * k] = float(tutti[std::size_t(prima[k])].x);
    u[20 + 2 * k] = float(tutti[std::size_t(prima[k])].y);
  }
  u[29] = float(passo);
  u[30] = float(larghezza);
  u[31] = float(altezza);
  return u;
}

void disegnaSfumino(TelaGpu& tela, const std::vector<Timbro>& nuovi, const std::vector<Timbro>& precedenti,
                    const ConfigPennello& config, QOpenGLShaderProgram& programma, const GpuImage& sorgente) {
  if (!sorgente || nuovi.empty()) return;
  std::vector<Timbro> tutti = precedenti;
  tutti.insert(tutti.end(), nuovi.begin(), nuovi.end());
  auto& gl = ContestoGpu::instance()->gl();
  const int loc = programma.uniformLocation("uF");
  // Each stamp's pair stays interleaved: the next stamp removes from what this one added.
  for (std::size_t i = precedenti.size(); i < tutti.size(); ++i) {
    const QRectF quad = riquadroAPixelInteri(GeometriaTimbro::di(tutti[i], config).riquadro());
    for (const auto& [passo, op] : {std::pair{0, OpGpu::dstOut}, std::pair{1, OpGpu::plus}}) {
      tela.usaProgramma(programma, op);
      legaSorgente(programma, sorgente);
      const auto u = uniformiSfumino(config, tutti, i, passo, sorgente->width(), sorgente->height());
      gl.glUniform1fv(loc, 32, u.data());
      tela.quad(quad);
    }
  }
}

void sfumaDalVivo(LivelloGpu& l, int w, int h, const std::vector<Timbro>& timbri,
                  const ConfigPennello& config, PennelliCaricati& pennelli, SfuminoDelTratto& stato) {
  QOpenGLShaderProgram* programma = pennelli.programma(GpuBrushKind::sfumino);
  if (!stato.sorgente || !programma || timbri.empty()) return;
  const GpuImage sorgente = stato.sorgente;
  for (const std::vector<Timbro>& pezzo : aPezziPerImmagine(timbri)) {
    const std::vector<Timbro> precedenti = stato.storia;
    stato.storia.insert(stato.storia.end(), pezzo.begin(), pezzo.end());
    if (const auto r = TasselliGpu::tasselloPer(doveCadono(pezzo, config), w, h)) {
      l.aggiungiTassello(
          *r, w, h, [&](TelaGpu& t) { disegnaSfumino(t, pezzo, precedenti, config, *programma, sorgente); });
    }
    pennelli.libera();
  }
}

void sfumaRigioco(LivelloGpu& l, int w, int h, const TrattoDaRigiocare& tratto, PennelliCaricati& pennelli) {
  l.posaTasselli();
  GpuImage sorgente = l.inchiostroGrezzo();
  QOpenGLShaderProgram* programma = pennelli.programma(GpuBrushKind::sfumino);
  if (!sorgente || !programma) return;
  const std::vector<Timbro> timbri = tratto.config.timbratore().timbra(tratto.campioni);
  std::vector<Timbro> storia;
  for (const std::vector<Timbro>& pezzo : aPezziPerImmagine(timbri)) {
    if (pezzo.empty()) continue;
    const std::vector<Timbro> precedenti = storia;
    storia.insert(storia.end(), pezzo.begin(), pezzo.end());
    disegnaSuInchiostro(l, w, h, [&](TelaGpu& t) {
      disegnaSfumino(t, pezzo, precedenti, tratto.config, *programma, sorgente);
    });
    pennelli.libera();
  }
  sorgente.reset();
}

}  // namespace orv
