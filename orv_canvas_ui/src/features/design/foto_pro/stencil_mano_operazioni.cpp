#include "orv_canvas_ui/src/features/design/foto_pro/stencil_mano_operazioni.h"

#include <optional>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"

namespace orv::ui {
namespace {

constexpr double kDistanzaNeroBianco = 0.05;

template <typename T>
void cambia(StencilManoSession& s, T& field, const T& value) {
  if (field == value) return;
  field = value;
  s.notifyListeners();
}

}  // namespace

bool separaPossibile(const StencilManoSession& s) {
  return s.modo != StencilModo::colori && s.params.linee && s.params.ombre;
}

bool canCreate(const StencilManoSession& s) {
  return s.aperta && !s.busy && (s.modo == StencilModo::colori || s.params.linee || s.params.ombre);
}

void apri(StencilManoSession& s, const QString& immagineId) {
  s.aperta = true;
  s.immagineId = immagineId;
  s.busy = false;
  s.notifyListeners();
}

void chiudi(StencilManoSession& s) {
  if (!s.aperta) return;
  s.aperta = false;
  s.immagineId.reset();
  s.busy = false;
  s.notifyListeners();
}

void setParams(StencilManoSession& s, const StencilManualeParams& value) {
  cambia(s, s.params, value);
}

void setBusy(StencilManoSession& s, bool value) {
  cambia(s, s.busy, value);
}

void setFotoSotto(StencilManoSession& s, bool value) {
  cambia(s, s.fotoSotto, value);
}

void setSepara(StencilManoSession& s, bool value) {
  cambia(s, s.separa, value);
}

void scegliModo(StencilManoSession& s, StencilModo modo) {
  const std::optional<StencilManualeParams> preset = StencilManualeParams::preset(modo);
  if (s.modo == modo && (!preset || *preset == s.params)) return;
  s.modo = modo;
  if (preset) s.params = *preset;
  s.notifyListeners();
}

StencilManualeParams conNero(const StencilManualeParams& p, double value) {
  StencilManualeParams next = p;
  next.nero = clampSicuro(value, 0, p.bianco - kDistanzaNeroBianco);
  return next;
}

StencilManualeParams conBianco(const StencilManualeParams& p, double value) {
  StencilManualeParams next = p;
  next.bianco = clampSicuro(value, p.nero + kDistanzaNeroBianco, 1);
  return next;
}

}  // namespace orv::ui
