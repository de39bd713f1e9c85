#include "orv_design_core/src/gpu/corpo/pelle_con_tratti.h"

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"

namespace orv {

bool PelleConTratti::haTratti(const MotoreGpu& motore) {
  for (const LivelloGpuPtr& l : motore.documento.livelli) {
    if (l && l->visibile && (l->haInchiostro() || l->haTrattoInCorso() || !l->immagini.empty())) return true;
  }
  return false;
}

PelleConTratti::Immagine PelleConTratti::immagine(const Immagine& pelle,
                                                  const std::shared_ptr<MotoreGpu>& motore) {
  daRilasciare_.clear();
  if (pelle && !pelle->isNull() && motore && motore->larghezza > 0 && motore->altezza > 0 &&
      haTratti(*motore)) {
    const bool stessoMotore = !motore_.owner_before(motore) && !motore.owner_before(motore_);
    if (composito_ && pelle_ == pelle && stessoMotore && fotogramma_ == motore->fotogramma) return composito_;
    const int w = motore->larghezza, h = motore->altezza;
    MotoreGpu& m = *motore;
    const GpuImage sotto = immagineDaQImage(*pelle);
    const GpuImage fatto = immagineDa(w, h, [&](TelaGpu& tela) {
      PaintGpu p;
      p.bilineare = true;
      if (sotto) tela.drawImage(sotto, QRectF(0, 0, pelle->width(), pelle->height()), QRectF(0, 0, w, h), p);
      m.disegna(tela);
    });
    if (fatto) {
      if (composito_) daRilasciare_.push_back(std::move(composito_));
      composito_ = std::make_shared<const QImage>(comeQImage(fatto));
      pelle_ = pelle;
      motore_ = motore;
      fotogramma_ = motore->fotogramma;
      return composito_;
    }
  }
  if (composito_) daRilasciare_.push_back(std::move(composito_));
  composito_.reset();
  pelle_.reset();
  motore_.reset();
  fotogramma_ = -1;
  return pelle;
}

void PelleConTratti::dispose() {
  composito_.reset();
  pelle_.reset();
  motore_.reset();
  fotogramma_ = -1;
  daRilasciare_.clear();
}

}  // namespace orv
