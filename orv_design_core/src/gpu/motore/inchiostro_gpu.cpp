#include "orv_design_core/src/gpu/motore/inchiostro_gpu.h"

#include <algorithm>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/dal_vivo_gpu.h"
#include "orv_design_core/src/gpu/motore/geometria_timbro.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"
#include "orv_design_core/src/gpu/motore/ricolora_gpu.h"
#include "orv_design_core/src/gpu/motore/sfumino_gpu.h"
#include "orv_design_core/src/gpu/motore/tratto_al_massimo.h"
#include "orv_design_core/src/gpu/motore/zona_gpu.h"

namespace orv {

namespace {

struct VoceDelLotto {
  ConfigPennello config;
  std::vector<Timbro> timbri;
};

class Rigioco {
 public:
  Rigioco(LivelloGpu& l, int w, int h, PennelliCaricati& p) : l_(l), w_(w), h_(h), pennelli_(p) {}

  void tratto(const TrattoDaRigiocare& t, double anni);
  void posaInsieme();

 private:
  void _trattoAPezzi(const ConfigPennello& c, const std::vector<Timbro>& timbri);
  void disegnaVoce(TelaGpu& tela, const VoceDelLotto& v);

  LivelloGpu& l_;
  int w_;
  int h_;
  PennelliCaricati& pennelli_;
  std::vector<VoceDelLotto> lotto_;
  std::size_t conteggio_ = 0;
};

void Rigioco::disegnaVoce(TelaGpu& tela, const VoceDelLotto& v) {
  const auto timbri = [&](TelaGpu& t) { pennelli_.disegna(t, v.timbri, v.config); };
  if (!componeAlMassimo(v.config)) {
    timbri(tela);
    return;
  }
  QOpenGLShaderProgram* posa = pennelli_.posa(v.config.kind);
  // Coverage is nothing outside the stamps: a stroke without a lay-down program composes
  // over where its stamps fall only, not over the whole canvas.
  QRectF rect(0, 0, w_, h_);
  if (!posa) {
    rect = riquadroAPixelInteri(doveCadono(v.timbri, v.config).translated(v.config.posa)) & rect;
    if (rect.isEmpty()) return;
  }
  trattoAlMassimo(tela, rect, v.config.rgba, timbri, posa, v.config.posa);
}

void Rigioco::posaInsieme() {
  if (lotto_.empty()) return;
  std::vector<VoceDelLotto> lotto = std::move(lotto_);
  lotto_.clear();
  conteggio_ = 0;
  disegnaSuInchiostro(l_, w_, h_, [&](TelaGpu& t) {
    for (const VoceDelLotto& v : lotto) disegnaVoce(t, v);
  });
  pennelli_.libera();
}

void Rigioco::_trattoAPezzi(const ConfigPennello& c, const std::vector<Timbro>& timbri) {
  const bool dentro = dentroLaLinea(c);
  const auto pezzi = aPezziPerImmagine(timbri);
  if (!componeAlMassimo(c) && (siMescola(c) || dentro)) {
    GpuImage ultima;
    for (const auto& pezzo : pezzi)
      ultima = immagineDa(w_, h_, [&](TelaGpu& t) {
        if (ultima) t.drawImage(ultima, QPointF(0, 0));
        pennelli_.disegna(t, pezzo, c);
      });
    if (!ultima) return;
    posaTrattoAParte(l_, w_, h_, ultima, pennelli_.carta, dentro, siMescola(c) ? c.wetMix : 0);
    return;
  }
  if (componeAlMassimo(c)) {
    GpuImage copertura;
    for (const auto& pezzo : pezzi)
      copertura = coperturaCresciuta(copertura, w_, h_, [&](TelaGpu& t) { pennelli_.disegna(t, pezzo, c); });
    if (!copertura) copertura = coperturaCresciuta(nullptr, w_, h_, [](TelaGpu&) {});
    if (QOpenGLShaderProgram* posa = pennelli_.posa(c.kind)) {
      posaTrattoAParte(l_, w_, h_, posaConShader(copertura, c.rgba, *posa, c.posa), pennelli_.carta, dentro,
                       c.wetMix);
    } else if (c.wetMix > 0 || dentro) {
      const GpuImage tratto = immagineDa(w_, h_, [&](TelaGpu& t) { posaCopertura(t, copertura, c.rgba); });
      posaTrattoAParte(l_, w_, h_, tratto, pennelli_.carta, dentro, c.wetMix);
    } else {
      disegnaSuInchiostro(l_, w_, h_, [&](TelaGpu& t) { posaCopertura(t, copertura, c.rgba); });
    }
    return;
  }
  for (const auto& pezzo : pezzi)
    disegnaSuInchiostro(l_, w_, h_, [&](TelaGpu& t) { pennelli_.disegna(t, pezzo, c); });
}

void Rigioco::tratto(const TrattoDaRigiocare& t, double anni) {
  const ConfigPennello& c = t.config;
  if (c.zona && !c.zona->vuota()) {
    posaInsieme();
    apriZonaDelTratto(l_, c.zona, w_, h_);
    tratto(TrattoDaRigiocare{t.campioni, c._copia(std::nullopt, c.anni)}, anni);
    posaInsieme();
    if (l_.zona) chiudiZonaDelTratto(l_, w_, h_);
    return;
  }
  if (c.kind == GpuBrushKind::riempimento) {
    posaInsieme();
    riempiSuInchiostro(l_, w_, h_, t.campioni, c.rgba);
    return;
  }
  if (c.kind == GpuBrushKind::sfumino) {
    posaInsieme();
    sfumaRigioco(l_, w_, h_, t, pennelli_);
    return;
  }
  const ConfigPennello config = (anni > 0 && c.kind == GpuBrushKind::roundLiner) ? c.conAnni(anni) : c;
  TimbriDelTratto timbratore = config.timbratore();
  std::vector<Timbro> timbri = timbratore.timbra(t.campioni);
  for (const Timbro& resto : timbratore.chiudi()) timbri.push_back(resto);
  if (!siMescola(config) && !dentroLaLinea(config) && timbri.size() <= kTimbriPerPezzo) {
    if (conteggio_ + timbri.size() > kTimbriPerPezzo) posaInsieme();
    conteggio_ += timbri.size();
    lotto_.push_back(VoceDelLotto{config, std::move(timbri)});
    return;
  }
  posaInsieme();
  _trattoAPezzi(config, timbri);
}

}  // namespace

bool rigiocaSuInchiostro(LivelloGpu& l, int w, int h, const std::vector<TrattoDaRigiocare>& tratti,
                         PennelliCaricati& pennelli, double anni) {
  for (const TrattoDaRigiocare& t : tratti)
    if (t.config.kind != GpuBrushKind::riempimento && !pennelli.haProgramma(t.config.kind)) return false;
  Rigioco r(l, w, h, pennelli);
  for (const TrattoDaRigiocare& t : tratti) r.tratto(t, anni);
  r.posaInsieme();
  return true;
}

void disegnaSuInchiostro(LivelloGpu& l, int w, int h, const DisegnoGpu& disegno) {
  l.posaTasselli();
  const GpuImage vecchio = l.inchiostroGrezzo();
  l.sostituisciInchiostro(immagineDa(w, h, [&](TelaGpu& t) {
    // On the new, clear image the old ink is copied, not composited.
    if (vecchio) t.drawImage(vecchio, QPointF(0, 0), pittura(OpGpu::source));
    disegno(t);
  }));
}

void posaTrattoAParte(LivelloGpu& l, int w, int h, const GpuImage& tratto,
                      const std::optional<std::array<double, 4>>& carta, bool dentro, double mix) {
  l.posaTasselli();
  const GpuImage vecchio = l.inchiostroGrezzo();
  const DisegnoGpu sotto = [&](TelaGpu& t) {
    if (vecchio) t.drawImage(vecchio, QPointF(0, 0));
  };
  const DisegnoGpu semplice = [&](TelaGpu& t) { t.drawImage(tratto, QPointF(0, 0)); };
  const DisegnoGpu disegnoTratto =
      dentro ? DisegnoGpu([&](TelaGpu& t) { dentroIlLivello(t, l, semplice, sotto); }) : semplice;
  l.sostituisciInchiostro(immagineDa(w, h, [&](TelaGpu& t) {
    sotto(t);
    if (mix > 0 && (vecchio || carta))
      mescolaBagnata(t, disegnoTratto, sotto, carta, mix, std::nullopt);
    else if (dentro)
      // Kept inside the ink, the stroke lies source-atop it and leaves its alpha as it was.
      sopraIlLivello(t, l, semplice, sotto);
    else
      semplice(t);
  }));
}

void cuociTrasformazione(LivelloGpu& l, int w, int h) {
  if (!l.trasformazione) return;
  const GpuAffine p = *l.trasformazione;
  l.trasformazione.reset();
  for (ImmagineGpu& i : l.immagini) i.affine = p.dopo(i.affine);
  l.posaTasselli();
  const GpuImage vecchio = l.inchiostroGrezzo();
  if (!vecchio) return;
  l.sostituisciInchiostro(immagineDa(w, h, [&](TelaGpu& t) {
    t.concat(p.comeTrasformazione());
    t.drawImage(vecchio, QPointF(0, 0), PaintGpu{1, OpGpu::srcOver, std::nullopt, true});
  }));
}

void ridimensionaInchiostro(LivelloGpu& l, int w, int h) {
  l.posaTasselli();
  const GpuImage vecchio = l.inchiostroGrezzo();
  if (!vecchio) return;
  l.sostituisciInchiostro(immagineDa(w, h, [&](TelaGpu& t) {
    t.drawImage(vecchio, QRectF(0, 0, vecchio->width(), vecchio->height()), QRectF(0, 0, w, h),
                PaintGpu{1, OpGpu::srcOver, std::nullopt, true});
  }));
}

}  // namespace orv
