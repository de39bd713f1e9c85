#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cronologia.h"

#include <QLineF>
#include <set>

#include "orv_canvas_ui/src/features/design/history/cronologia_passi.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_design_core/src/pen_input/palm_rejection_policy.h"
#include "platform/src/haptics.h"

namespace orv::ui {

void DesignScreenCronologia::_aggiornaPassiTenuti(bool forza) {
  StatoCronologia& stato = s_._statoCronologia;
  const std::int64_t now = s_._timers().nowMicros();
  if (!forza && stato.ultimoAdattamentoPassi && now - *stato.ultimoAdattamentoPassi < kAdattamentoMinimoUs)
    return;
  stato.ultimoAdattamentoPassi = now;
  DesignScreenMemoryBudget budget(s_);
  const std::int64_t footprint = budget._memBudgetFootprint(budget._liveImageFootprintMb()).totalBytes();
  s_._history.impostaLimite(passiDaTenere(budget._memBudget().bytes, footprint));
}

void DesignScreenCronologia::_passiAlMinimoPerLaMemoria() {
  s_._history.impostaLimite(kPassiSottoPressione);
  s_._statoCronologia.ultimoAdattamentoPassi = s_._timers().nowMicros();
  if (s_._typedHistoryOn) DesignScreenTypedHistory(s_)._scheduleHistoryLogWrite();
}

bool DesignScreenCronologia::_indietroVelocePuoAndare() const {
  if (!s_._mounted() || !s_._history.canUndo()) return false;
  const std::set<int> down(s_._activePointerIds.begin(), s_._activePointerIds.end());
  const int fingers = countFingerPointers(down, s_._penPointerIds);
  if (s_._clusterMaxFingers != 2 || fingers != 2) return false;
  if (s_._drawingPointerId || s_._liveStroke) return false;
  for (const auto& [id, start] : s_._clusterStartPositions) {
    const auto now = s_._pointerViewportPositions.find(id);
    if (now != s_._pointerViewportPositions.end() && QLineF(start, now->second).length() >= kCorsaMassima) {
      return false;
    }
  }
  if (s_._clusterPinchedObject || s_._twoFingerNavActive || s_._clusterMovedView) return false;
  return true;
}

void DesignScreenCronologia::primoPasso() {
  StatoCronologia& stato = s_._statoCronologia;
  if (!_indietroVelocePuoAndare()) return;
  stato.veloceInCorso = true;
  s_._haptics().impact(HapticImpact::medium);
  DesignScreenLayersMgmt(s_)._undoLast();
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  stato.timerVeloce = s_._timers().periodic(kPassoVeloceUs, [state, alive] {
    if (!alive) return;
    DesignScreenCronologia cronologia(*state);
    if (cronologia._indietroVelocePuoAndare()) {
      DesignScreenLayersMgmt(*state)._undoLast();
    } else {
      state->_statoCronologia.fermaVeloce();
    }
  });
}

void DesignScreenCronologia::_armaIndietroVeloce() {
  StatoCronologia& stato = s_._statoCronologia;
  stato.fermaVeloce();
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  stato.timerVeloce = s_._timers().oneShot(kAttesaPrimoPassoUs, [state, alive] {
    if (alive) DesignScreenCronologia(*state).primoPasso();
  });
}

bool DesignScreenCronologia::_fermaIndietroVeloce(bool nessunPuntatore) {
  StatoCronologia& stato = s_._statoCronologia;
  stato.fermaVeloce();
  const bool running = stato.veloceInCorso;
  if (nessunPuntatore) stato.veloceInCorso = false;
  return running;
}

}  // namespace orv::ui
