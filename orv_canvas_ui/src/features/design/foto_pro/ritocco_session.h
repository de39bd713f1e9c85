#pragma once

// The retouch session of the editor: the image being retouched and the brush settings,
// which last as long as the editor and are not stored.

#include <QString>
#include <optional>

#include "orv_design_core/src/photo/photo_adjustments.h"
#include "orv_design_core/src/photo/ritocco_strumento.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class RitoccoSession : public ChangeNotifier {
 public:
  // None while retouch is closed.
  std::optional<QString> immagineId;
  RitoccoStrumento strumento = RitoccoStrumento::schiarisci;
  // The tone band of lighten and darken.
  ToneRange gamma = ToneRange::medi;
  // A fraction of the image width, within 0.003..0.25.
  double raggio = 0.04;
  // Within 0.02..1.
  double forza = 0.35;
  // Softness of the edge, within 0..1.
  double morbido = 0.6;
  // A stroke is being applied.
  bool busy = false;
};

}  // namespace orv::ui
