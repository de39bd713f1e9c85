#include "orv_design_core/src/impostazioni_base_pennello.h"

#include <algorithm>

namespace orv {

double pressioneConVelocitaEInclinazione(double p1, double velocitaPeso, double velocitaPxS,
                                         double inclinazionePeso, double inclinazione01) {
  if (velocitaPeso == 0 && inclinazionePeso == 0) return p1;
  const double speed = std::clamp(velocitaPeso, -1.0, 1.0) * std::clamp(velocitaPxS / 1500.0, 0.0, 1.0) + 1;
  const double tilt = std::clamp(inclinazionePeso, 0.0, 1.0) * std::clamp(inclinazione01, 0.0, 1.0) + 1;
  return std::clamp(p1 * speed * tilt, 0.0, 1.0);
}

ImpostazioniBasePennello& ImpostazioniBasePennello::instance() {
  static ImpostazioniBasePennello settings;
  return settings;
}

double ImpostazioniBasePennello::pressioneDelPennello(const std::optional<QString>&, double pressure) const {
  return curvaGenerale_ ? curvaGenerale_->valuta(pressure) : pressure;
}

void ImpostazioniBasePennello::impostaCurvaGenerale(std::optional<CurvaMano> curva) {
  if (curva) curva = curva->sistemata();
  if (curva && curva->eDritta()) curva.reset();
  curvaGenerale_ = curva;
  notifyListeners();
  if (salva_) salva_();
}

double ImpostazioniBasePennello::velocitaSpessore(const std::optional<QString>& brushId) const {
  return brushId ? velocita_.value(*brushId, 0.0) : 0.0;
}

double ImpostazioniBasePennello::inclinazioneSpessore(const std::optional<QString>& brushId) const {
  return brushId ? inclinazione_.value(*brushId, 0.0) : 0.0;
}

void ImpostazioniBasePennello::impostaVelocitaSpessore(const QString& brushId, std::optional<double> weight) {
  if (weight) {
    velocita_.insert(brushId, *weight);
  } else {
    velocita_.remove(brushId);
  }
}

void ImpostazioniBasePennello::impostaInclinazioneSpessore(const QString& brushId,
                                                           std::optional<double> weight) {
  if (weight) {
    inclinazione_.insert(brushId, *weight);
  } else {
    inclinazione_.remove(brushId);
  }
}

}  // namespace orv
