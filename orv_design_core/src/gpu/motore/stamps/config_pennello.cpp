#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"

#include <algorithm>

#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"

namespace orv {

ConfigPennello ConfigPennello::_copia(std::optional<ZonaScelta> nuovaZona, double nuoviAnni) const {
  ConfigPennello out = *this;
  out.zona = std::move(nuovaZona);
  out.anni = nuoviAnni;
  out.baseRadius = std::max(out.baseRadius, 0.5);
  return out;
}

TimbriDelTratto ConfigPennello::timbratore() const {
  return TimbriDelTratto(*this);
}

bool assottigliaLeEstremita(GpuBrushKind kind) {
  return kind == GpuBrushKind::inchiostratore;
}

ConfigPennello conLaLunghezza(ConfigPennello config, const std::vector<Timbro>& timbri) {
  if (assottigliaLeEstremita(config.kind) && !timbri.empty())
    config.lunghezzaDelTratto = timbri.back().distanza;
  return config;
}

}  // namespace orv
