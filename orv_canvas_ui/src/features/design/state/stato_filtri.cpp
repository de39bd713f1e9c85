#include "orv_canvas_ui/src/features/design/state/stato_filtri.h"

namespace orv::ui {

SceltaFiltro StatoFiltri::scelta(int larghezzaImmaginePx) const {
  const double mm = larghezzaFoglioMm > 0 ? larghezzaFoglioMm : 210.0;
  return SceltaFiltro{filtro, dimensione * larghezzaImmaginePx / mm, angolo, quantita};
}

void StatoFiltri::chiudi() {
  livelloId.reset();
  confronta = false;
  sorgente.reset();
  timerAnteprima.cancel();
  anteprima.reset();
  cambia();
}

void StatoFiltri::dispose() {
  timerAnteprima.cancel();
  anteprima.reset();
  disposeContatore();
}

}  // namespace orv::ui
