#pragma once

// The photo editing session of the editor: the adjustment step being edited, the stack it
// belongs to and the panel's choices. Made once with the editor and kept for its life.

#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/photo/foto_regolazione.h"
#include "orv_design_core/src/photo/image_histogram.h"
#include "orv_design_core/src/photo/photo_adjustments.h"
#include "orv_design_core/src/photo/zona_maschera.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class FotoProSession : public ChangeNotifier {
 public:
  // The live adjustments of the step being edited.
  PhotoAdjustments adjustments = PhotoAdjustments::identity();
  // The zone of that step; none means the whole photo.
  std::optional<ZonaMaschera> zona;
  // The on flag of the step being edited, kept as loaded.
  bool attiva = true;
  std::vector<FotoRegolazione> pila;
  // The stack the session opened with, to tell whether anything changed.
  std::vector<FotoRegolazione> pilaIniziale;
  // Outside the stack (an empty one) a first step is being built.
  int indice = 0;
  bool aperta = false;
  // False: the selection or the active layer is edited instead of an image element.
  bool suImmagine = true;
  // What is edited, shown under the panel title.
  std::optional<QString> etichetta;
  // An apply or a spot fill is running; the panels disable their controls.
  bool busy = false;
  // The photo's histogram, for automatic levels, ready looks and the curve editor.
  std::optional<ImageHistogram> istogramma;
  // The user's own presets, newest first, at most 12.
  std::vector<PhotoAdjustments> preset;
  bool piuControlli = false;
  // The curve editor's channel, the selective-colour range and the zone tool.
  ToneChannel canale = ToneChannel::master;
  ColoreSelettivo selettivo = ColoreSelettivo::rossi;
  ZonaStrumento strumento = ZonaStrumento::nessuno;
  // Radius of new zone brush strokes, in normalised image units.
  double raggio = 0.04;
  // The preview shows the light and dark map of the result.
  bool mappaColori = false;
};

}  // namespace orv::ui
