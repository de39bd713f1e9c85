#include "orv_canvas_ui/src/features/mannequin/tocchi_sulla_vista.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/corpo/posa_maglia.h"

namespace orv::ui {

std::vector<std::uint8_t> triangoliDavanti(const MagliaGlb& maglia, double yaw, double pitch) {
  const std::vector<float>& pos = *maglia.positions;
  const std::vector<std::int32_t>& idx = *maglia.indices;
  const std::size_t n = pos.size() / 3;
  const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  // Rotated as the projection turns the body, yaw first, with view y upwards flipped.
  std::vector<double> vista(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = pos[i * 3], y = pos[i * 3 + 1], z = pos[i * 3 + 2];
    const double xr = x * cy + z * sy;
    const double zr = -x * sy + z * cy;
    const double yr = y * cp - zr * sp;
    vista[i * 2] = xr;
    vista[i * 2 + 1] = -yr;
  }
  std::vector<std::uint8_t> maschera(idx.size() / 3, 0);
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const std::int32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
    const auto dentro = [n](std::int32_t v) { return v >= 0 && std::size_t(v) < n; };
    if (!dentro(a) || !dentro(b) || !dentro(c)) continue;
    const double x0 = vista[a * 2], y0 = vista[a * 2 + 1];
    const double area =
        (vista[b * 2] - x0) * (vista[c * 2 + 1] - y0) - (vista[b * 2 + 1] - y0) * (vista[c * 2] - x0);
    if (area < 0) maschera[t / 3] = 1;
  }
  return maschera;
}

namespace {

bool uvUsabili(const MagliaGlb& m) {
  return m.hasUv && m.uvs->size() == m.positions->size() / 3 * 2;
}

}  // namespace

QCoro::Task<bool> TocchiSullaVista::prepara() {
  const MagliaGlbPtr mostrata = modello_.magliaMostrata();
  const PianoAvvolgimentoPtr piano = mostrata ? modello_.piano() : nullptr;
  if (!mostrata || !piano || !uvUsabili(*mostrata)) {
    indice_.reset();
    co_return false;
  }
  const ProiezioneMagliaPtr& proiezione = piano->proiezione();
  if (indice_ && indice_->proiezione() == proiezione && indice_->maglia() == mostrata) co_return true;
  indice_ = std::make_shared<const ToccoSullaVista>(mostrata, proiezione, piano->riquadro());
  co_return true;
}

std::vector<float> TocchiSullaVista::mappa(const std::vector<float>& punti) const {
  if (!indice_) return std::vector<float>(punti.size() / 2 * 3, 0.0f);
  return indice_->mappa(punti);
}

std::shared_ptr<const AtlanteIsole> TocchiSullaVista::atlante() const {
  const MagliaGlbPtr mostrata = modello_.magliaMostrata();
  return mostrata ? AtlanteIsole::di(*mostrata) : nullptr;
}

std::optional<PosaCorpo> TocchiSullaVista::posaDelTratto() const {
  if (!modello_.magliaInPosa() || modello_.posaCorpo().identita()) return std::nullopt;
  return modello_.posaCorpo();
}

TocchiSullaVista::Maschera TocchiSullaVista::davanti(double yaw, double pitch,
                                                     const std::optional<PosaCorpo>& posa) {
  MagliaGlbPtr maglia = modello_.maglia();
  if (!maglia || maglia->indices->size() < 3) return nullptr;
  if (posa && !posa->identita()) {
    const MagliaGlbPtr base = maglia;
    auto voce = std::find_if(pose_.begin(), pose_.end(),
                             [&](const VocePosa& v) { return v.maglia == base && v.posa == *posa; });
    if (voce != pose_.end()) {
      maglia = voce->inPosa;
    } else {
      maglia = posaMaglia(base, *posa);
      if (pose_.size() >= kPose) pose_.pop_front();
      pose_.push_back({base, *posa, maglia});
    }
  }
  for (const VoceMaschera& v : maschere_)
    if (v.maglia.lock() == maglia && v.yaw == yaw && v.pitch == pitch) return v.maschera;
  auto maschera = std::make_shared<const std::vector<std::uint8_t>>(triangoliDavanti(*maglia, yaw, pitch));
  if (maschere_.size() >= kMaschere) maschere_.pop_front();
  maschere_.push_back({maglia, yaw, pitch, maschera});
  return maschera;
}

}  // namespace orv::ui
