#include "orv_design_core/src/model/maschera_livello.h"

namespace orv {

std::shared_ptr<MascheraLivello> MascheraLivello::copia() const {
  auto out = std::make_shared<MascheraLivello>();
  out->accesa = accesa;
  out->invertita = invertita;
  out->tratti.reserve(tratti.size());
  for (const auto& t : tratti) out->tratti.push_back(t->copyWith());
  return out;
}

}  // namespace orv
