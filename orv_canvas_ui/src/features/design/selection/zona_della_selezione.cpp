#include "orv_canvas_ui/src/features/design/selection/zona_della_selezione.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace orv::ui {

void ZonaDellaSelezione::cambiaZona(ZonaScelta zona) {
  zona_ = std::move(zona);
  notifyListeners();
}

void ZonaDellaSelezione::impostaRestaDentro(bool dentro) {
  if (dentro == restaDentro_) return;
  restaDentro_ = dentro;
  notifyListeners();
}

void ZonaDellaSelezione::riprendi(const ZonaScelta& salvata) {
  if (salvata == zona_) return;
  cambiaZona(salvata);
}

void ZonaDellaSelezione::inverti() {
  if (!haZona()) return;
  cambiaZona(zona_.invertitaAlContrario());
}

void ZonaDellaSelezione::impostaBordo(double larghezza) {
  // NaN survives a clamp, so it is turned into 0 first; otherwise a NaN would notify a change
  // that leaves the width as it was.
  const double pulita = std::isfinite(larghezza) && larghezza > 0 ? larghezza : 0.0;
  const double bordo = std::clamp(pulita, 0.0, kZonaBordoMassimo);
  if (bordo == zona_.bordo()) return;
  cambiaZona(zona_.conBordo(bordo));
}

void ZonaDellaSelezione::pulisci() {
  if (zona_.pezzi().empty() && !zona_.inv()) return;
  cambiaZona(ZonaScelta(std::vector<PezzoZona>{}, false, zona_.bordo()));
}

void ZonaDellaSelezione::apriChiudiPannello() {
  pannelloAperto_ = !pannelloAperto_;
  notifyListeners();
}

void ZonaDellaSelezione::scegliModo(ModoZona modo) {
  const ModoZona scelto = modo == modo_ ? ModoZona::nuova : modo;
  if (scelto == modo_) return;
  modo_ = scelto;
  notifyListeners();
}

void ZonaDellaSelezione::scegliForma(FormaSelezione forma) {
  if (forma == forma_) return;
  forma_ = forma;
  notifyListeners();
}

void ZonaDellaSelezione::aggiungiPezzo(const PezzoZona& pezzo) {
  if (!pezzo.valido()) return;
  if (haZona() && modo_ != ModoZona::nuova) {
    PezzoZona copia = pezzo;
    copia.togli = modo_ == ModoZona::togli;
    cambiaZona(zona_.conPezzo(copia));
    return;
  }
  // A piece cut out of nothing leaves nothing to change.
  if (modo_ == ModoZona::togli) return;
  cambiaZona(ZonaScelta({pezzo}, false, zona_.bordo()));
}

}  // namespace orv::ui
