#include "orv_design_core/src/gpu/motore/stamps/riflessi_dal_vivo.h"

#include <cmath>

namespace orv {

void RiflessiDalVivo::imposta(std::vector<GpuAffine> affini) {
  affini_ = std::move(affini);
  timbratori_.assign(affini_.size(), std::nullopt);
}

void RiflessiDalVivo::riparti() {
  timbratori_.assign(affini_.size(), std::nullopt);
}

std::vector<std::vector<Timbro>> RiflessiDalVivo::timbra(const ConfigPennello& config,
                                                         const std::vector<GpuPointerSample>& campioni) {
  std::vector<std::vector<Timbro>> out;
  for (std::size_t i = 0; i < affini_.size(); ++i) {
    if (!timbratori_[i]) timbratori_[i] = config.timbratore();
    std::vector<GpuPointerSample> mappati;
    mappati.reserve(campioni.size());
    for (const GpuPointerSample& s : campioni) mappati.push_back(riflettiCampione(affini_[i], s));
    std::vector<Timbro> t = timbratori_[i]->timbra(mappati);
    if (!t.empty()) out.push_back(std::move(t));
  }
  return out;
}

std::vector<std::vector<Timbro>> RiflessiDalVivo::chiudi() {
  std::vector<std::vector<Timbro>> out;
  for (std::optional<TimbriDelTratto>& t : timbratori_)
    if (t)
      if (std::vector<Timbro> resto = t->chiudi(); !resto.empty()) out.push_back(std::move(resto));
  return out;
}

GpuPointerSample riflettiCampione(const GpuAffine& m, const GpuPointerSample& s) {
  GpuPointerSample out = s;
  out.x = m.a * s.x + m.c * s.y + m.tx;
  out.y = m.b * s.x + m.d * s.y + m.ty;
  if (m.a * m.d - m.c * m.b > 0) out.azimuth = s.azimuth + std::atan2(m.b, m.a);
  return out;
}

}  // namespace orv
