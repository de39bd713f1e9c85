#include "orv_canvas_ui/src/features/design/state/stato_secchiello.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

int StatoSecchiello::tolleranza() const {
  if (!std::isfinite(allargamento)) return 0;
  return static_cast<int>(std::round(std::clamp(allargamento, 0.0, 100.0) / 100.0 * 255.0));
}

void StatoSecchiello::impostaSeme(int colonna, int riga) {
  const int w = pixelLinee ? pixelLinee->width : 0;
  const int h = pixelLinee ? pixelLinee->height : 0;
  semeColonna = std::clamp(colonna, 0, std::max(w - 1, 0));
  semeRiga = std::clamp(riga, 0, std::max(h - 1, 0));
}

void StatoSecchiello::finisci() {
  inizioGesto.reset();
  pixelLinee.reset();
  allargamentoMostrato.setValue(std::nullopt);
  anteprimaContorni.setValue(std::nullopt);
}

void StatoSecchiello::dispose() {
  allargamentoMostrato.dispose();
  anteprimaContorni.dispose();
}

}  // namespace orv::ui
