#include "orv_canvas_ui/src/storage/canvas_storage_state.h"

namespace orv::ui {

using Failure = CanvasPrincipalFailure;

CanvasStorageState CanvasStorageState::ready(CanvasTenancy tenancy) {
  CanvasStorageState state;
  state.stage = CanvasStorageStage::pronto;
  state.tenancy = std::move(tenancy);
  return state;
}

CanvasStorageState CanvasStorageState::failed(const CanvasPrincipalException& error) {
  CanvasStorageState state;
  state.stage = CanvasStorageStage::errore;
  state.failure = error.failure();
  state.detail = error.detail();
  return state;
}

QString CanvasStorageState::chiaveMessaggio() const {
  if (failure == Failure::libreriaSpostata) return QStringLiteral("tenancy.moved");
  if (riprovabile()) return QStringLiteral("tenancy.offline");
  if (richiedeLogin()) return QStringLiteral("tenancy.session_expired");
  if (failure == Failure::principalIrrisolvibile) return QStringLiteral("tenancy.unresolved");
  return QStringLiteral("tenancy.unknown");
}

bool CanvasStorageState::riprovabile() const {
  return failure == Failure::federazioneNonRaggiungibile || failure == Failure::reteAssente;
}

bool CanvasStorageState::richiedeLogin() const {
  return failure == Failure::sessioneScaduta || failure == Failure::nessunaCredenziale ||
         failure == Failure::libreriaSpostata;
}

}  // namespace orv::ui
