#pragma once

// What the retouch session does: opening on an image and closing, and the setters that
// clamp to the brush's limits and notify only for a change. Choosing the healing brush
// raises a low strength to full.

#include <QString>

#include "orv_canvas_ui/src/features/design/foto_pro/ritocco_session.h"

namespace orv::ui {

struct RitoccoLimiti {
  static constexpr double kRaggioMin = 0.003;
  static constexpr double kRaggioMax = 0.25;
  static constexpr double kForzaMin = 0.02;
  static constexpr double kForzaMax = 1;
  // Below this the healing brush starts at full strength.
  static constexpr double kForzaCorrettore = 0.9;
};

void apri(RitoccoSession& s, const QString& immagineId);
// Nothing when closed.
void chiudi(RitoccoSession& s);
void setStrumento(RitoccoSession& s, RitoccoStrumento value);
void setGamma(RitoccoSession& s, ToneRange value);
void setRaggio(RitoccoSession& s, double value);
void setForza(RitoccoSession& s, double value);
void setMorbido(RitoccoSession& s, double value);
void setBusy(RitoccoSession& s, bool value);

}  // namespace orv::ui
