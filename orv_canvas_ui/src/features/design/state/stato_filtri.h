#pragma once

// Working state of the layer filters panel: the choice, the reduced preview source and
// the preview that is remade after every change.

#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/state/stato_pannello.h"
#include "orv_design_core/src/filtri/scelta_filtro.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

class StatoFiltri : public ContatoreCambi {
 public:
  // Longer side of the preview source in pixels.
  static constexpr int kLatoAnteprima = 1000;

  // Nothing while the panel is closed.
  std::optional<QString> livelloId;
  FiltroLivello filtro = FiltroLivello::puntini;
  // Millimetres of the sheet.
  double dimensione = 2.2;
  double angolo = 45;
  double quantita = 0.4;
  // Shows the layer unfiltered instead of the preview.
  bool confronta = false;
  // Straight RGBA bytes of the layer, reduced.
  std::optional<std::vector<std::uint8_t>> sorgente;
  int larghezzaSorgente = 0;
  int altezzaSorgente = 0;
  double larghezzaFoglioMm = 210;
  std::optional<QImage> anteprima;
  TimerHandle timerAnteprima;
  // Raised for every preview asked for; a result of an older one is thrown away.
  int generazione = 0;

  // The choice with the size in pixels of an image of this width.
  SceltaFiltro scelta(int larghezzaImmaginePx) const;
  // Closes the panel; filter, size, angle and amount stay.
  void chiudi();
  void dispose();
};

}  // namespace orv::ui
