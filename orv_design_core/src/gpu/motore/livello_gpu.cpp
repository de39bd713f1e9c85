#include "orv_design_core/src/gpu/motore/livello_gpu.h"

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/tratto_al_massimo.h"

namespace orv {

GpuImage LivelloGpu::inchiostro() {
  posaTasselli();
  return inchiostro_;
}

GpuImage LivelloGpu::copertura() {
  if (!tasselliCopertura_.vuota()) copertura_ = tasselliCopertura_.posaSu(copertura_);
  return copertura_;
}

GpuImage LivelloGpu::coperturaPosata() {
  if (!tasselliPosata_.vuota()) coperturaPosata_ = tasselliPosata_.posaSu(coperturaPosata_);
  return coperturaPosata_;
}

std::vector<GpuImage> LivelloGpu::inchiostroTenuto() const {
  std::vector<GpuImage> out{inchiostro_, copertura_, coperturaPosata_};
  for (const TasselliGpu* pila : {&tasselli_, &tasselliCopertura_, &tasselliPosata_})
    for (const GpuImage& i : pila->pixelTenuti()) out.push_back(i);
  return out;
}

LivelloGpu::FotoPixel LivelloGpu::fotoPixel() const {
  return {tasselli_.foto(inchiostro_), tasselliCopertura_.foto(copertura_),
          tasselliPosata_.foto(coperturaPosata_)};
}

std::optional<QRectF> LivelloGpu::pixelCambiatiDa(const FotoPixel& prima) const {
  const std::optional<QRectF> parti[] = {tasselli_.cambiatoDa(prima.inchiostro, inchiostro_),
                                         tasselliCopertura_.cambiatoDa(prima.copertura, copertura_),
                                         tasselliPosata_.cambiatoDa(prima.posata, coperturaPosata_)};
  QRectF cambiato;
  for (const std::optional<QRectF>& p : parti) {
    if (!p) return std::nullopt;
    cambiato = cambiato.united(*p);
  }
  return cambiato;
}

void LivelloGpu::posaTasselli() {
  if (!tasselli_.vuota()) inchiostro_ = tasselli_.posaSu(inchiostro_);
}

void LivelloGpu::sostituisciInchiostro(GpuImage nuovo) {
  tasselli_.butta();
  inchiostro_ = std::move(nuovo);
}

void LivelloGpu::lasciaCoperturaPosata() {
  tasselliPosata_.butta();
  coperturaPosata_.reset();
}

void LivelloGpu::lasciaCopertura() {
  tasselliCopertura_.butta();
  copertura_.reset();
  limitiDelTratto.reset();
  coloreCopertura.reset();
  bagnato = 0;
  coloreCarta.reset();
  trattoBloccato = false;
  lasciaCoperturaPosata();
}

void LivelloGpu::libera() {
  sostituisciInchiostro(nullptr);
  lasciaCopertura();
  if (zona) zona->libera();
  zona.reset();
  immagini.clear();
}

void LivelloGpu::disegnaInchiostro(TelaGpu& tela, double scala) const {
  tasselli_.disegna(tela, inchiostro_, std::nullopt, scala);
}

DisegnoGpu LivelloGpu::disegnoDellaCopertura(double scala) const {
  if (haCoperturaPosata())
    return [this, scala](TelaGpu& t) { tasselliPosata_.disegna(t, coperturaPosata_, std::nullopt, scala); };
  if (coloreCopertura) {
    const MatriceColore filtro = filtroCopertura(*coloreCopertura);
    return [this, scala, filtro](TelaGpu& t) { tasselliCopertura_.disegna(t, copertura_, filtro, scala); };
  }
  return [](TelaGpu&) {};
}

void LivelloGpu::disegnaCopertura(TelaGpu& tela, double scala) const {
  if (!haTrattoInCorso()) return;
  const DisegnoGpu copertura = disegnoDellaCopertura(scala);
  const DisegnoGpu sotto = [this, scala](TelaGpu& t) { disegnaInchiostro(t, scala); };
  if (bagnato > 0) {
    DisegnoGpu tratto = copertura;
    if (trattoBloccato)
      tratto = [this, copertura, sotto](TelaGpu& t) { dentroIlLivello(t, *this, copertura, sotto); };
    std::optional<QRectF> limiti;
    if (limitiDelTratto) limiti = limitiDelTratto->adjusted(-8, -8, 8, 8);
    mescolaBagnata(tela, tratto, sotto, coloreCarta, bagnato, limiti);
  } else if (trattoBloccato) {
    // The lock keeps the layer's alpha: the stroke lies source-atop the ink drawn below.
    sopraIlLivello(tela, *this, copertura, sotto);
  } else {
    copertura(tela);
  }
}

void LivelloGpu::cresciLimiti(const QRectF& r) {
  limitiDelTratto = limitiDelTratto ? limitiDelTratto->united(r) : r;
}

void LivelloGpu::aggiungiTassello(const QRectF& r, int w, int h, const DisegnoGpu& disegno,
                                  bool suCopertura) {
  if (suCopertura) {
    tasselliCopertura_.aggiungi(r, copertura_, w, h, disegno);
    cresciLimiti(r);
    if (tasselliCopertura_.troppi()) copertura();
    return;
  }
  tasselli_.aggiungi(r, inchiostro_, w, h, disegno);
  if (tasselli_.troppi()) posaTasselli();
}

void LivelloGpu::aggiungiTasselloDallaCpu(const QRectF& r, int w, int h,
                                          const std::function<void(QImage&)>& cambia,
                                          const GpuLayerPixels* ora) {
  tasselli_.aggiungiDallaCpu(r, inchiostro_, w, h, cambia, ora);
  if (tasselli_.troppi()) posaTasselli();
}

void LivelloGpu::aggiungiTasselloBagnato(const QRectF& r, int w, int h, const DisegnoGpu& disegno) {
  tasselliPosata_.aggiungi(r, coperturaPosata_, w, h, disegno);
  cresciLimiti(r);
  if (tasselliPosata_.troppi()) coperturaPosata();
}

void LivelloGpu::posaATasselli(const QRectF& u, int w, int h, const std::array<double, 4>& rgba,
                               QOpenGLShaderProgram& programma) {
  const auto t = TasselliGpu::tasselloPer(u.adjusted(-7, -7, 7, 7), w, h);
  if (!t) return;
  const auto s = TasselliGpu::aPixelInteri(t->adjusted(-8, -8, 8, 8), w, h);
  const GpuImage pezzo = immagineDa(int(s->width()), int(s->height()), [&](TelaGpu& tela) {
    tela.translate(-s->left(), -s->top());
    tasselliCopertura_.disegna(tela, copertura_);
  });
  const QRectF tr = *t;
  tasselliPosata_.aggiungi(tr, coperturaPosata_, w, h, [&](TelaGpu& tela) {
    disegnaPosa(tela, tr, pezzo, rgba, programma, s->topLeft(), OpGpu::source);
  });
  if (tasselliPosata_.troppi()) coperturaPosata();
}

}  // namespace orv
