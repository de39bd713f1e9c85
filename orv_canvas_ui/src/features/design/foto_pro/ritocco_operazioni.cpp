#include "orv_canvas_ui/src/features/design/foto_pro/ritocco_operazioni.h"

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"

namespace orv::ui {
namespace {

// Compared before clamping: a value beyond the limits still counts as a change.
void cambiaReale(RitoccoSession& s, double& field, double value, double lo, double hi) {
  if (field == value) return;
  field = clampSicuro(value, lo, hi);
  s.notifyListeners();
}

}  // namespace

void apri(RitoccoSession& s, const QString& immagineId) {
  s.immagineId = immagineId;
  s.busy = false;
  s.notifyListeners();
}

void chiudi(RitoccoSession& s) {
  if (!s.immagineId) return;
  s.immagineId.reset();
  s.busy = false;
  s.notifyListeners();
}

void setStrumento(RitoccoSession& s, RitoccoStrumento value) {
  if (s.strumento == value) return;
  s.strumento = value;
  if (value == RitoccoStrumento::correttore && s.forza < RitoccoLimiti::kForzaCorrettore) s.forza = 1;
  s.notifyListeners();
}

void setGamma(RitoccoSession& s, ToneRange value) {
  if (s.gamma == value) return;
  s.gamma = value;
  s.notifyListeners();
}

void setRaggio(RitoccoSession& s, double value) {
  cambiaReale(s, s.raggio, value, RitoccoLimiti::kRaggioMin, RitoccoLimiti::kRaggioMax);
}

void setForza(RitoccoSession& s, double value) {
  cambiaReale(s, s.forza, value, RitoccoLimiti::kForzaMin, RitoccoLimiti::kForzaMax);
}

void setMorbido(RitoccoSession& s, double value) {
  cambiaReale(s, s.morbido, value, 0, 1);
}

void setBusy(RitoccoSession& s, bool value) {
  if (s.busy == value) return;
  s.busy = value;
  s.notifyListeners();
}

}  // namespace orv::ui
