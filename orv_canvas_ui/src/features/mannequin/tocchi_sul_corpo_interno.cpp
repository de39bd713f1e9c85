#include "orv_canvas_ui/src/features/mannequin/tocchi_sul_corpo_interno.h"

#include "orv_design_core/src/corpo/posa_maglia.h"

namespace orv::ui {

QCoro::Task<bool> TocchiSulCorpoInterno::prepara() {
  corrente_.reset();
  const MagliaGlbPtr maglia = modello_.maglia();
  if (!maglia || !maglia->haOssa()) co_return false;
  const AliveToken vivo = vivo_.token();
  const std::optional<PosaCorpo> posa = co_await nativo_.posaOssa();
  if (!vivo.isAlive() || !posa || posa->identita()) co_return false;
  const auto camera = co_await nativo_.cameraProspettica();
  if (!vivo.isAlive() || !camera) co_return false;
  if (chiavi_ && ultimo_ && chiavi_->maglia == maglia && chiavi_->posa == *posa &&
      chiavi_->camera == camera->first && chiavi_->vista == camera->second) {
    corrente_ = ultimo_;
    co_return true;
  }
  ultimo_ = std::make_shared<const ToccoSulCorpo>(posaMaglia(maglia, *posa), camera->first, camera->second);
  chiavi_ = Chiavi{maglia, *posa, camera->first, camera->second};
  corrente_ = ultimo_;
  co_return true;
}

std::vector<float> TocchiSulCorpoInterno::mappa(const std::vector<float>& punti) const {
  if (!corrente_) return std::vector<float>(punti.size() / 2 * 3, 0.0f);
  return corrente_->mappa(punti);
}

std::shared_ptr<const AtlanteIsole> TocchiSulCorpoInterno::atlante() const {
  const MagliaGlbPtr maglia = modello_.maglia();
  return maglia ? AtlanteIsole::di(*maglia) : nullptr;
}

}  // namespace orv::ui
