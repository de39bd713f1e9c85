#pragma once

// Where the workspace's tool orb sits and whether its half-moon is shown
// (`unifiedHudProvider`).

#include <QPointF>

#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct UnifiedHudState {
  QPointF toolOrbPosition{28, 280};
  bool halfMoonVisible = false;
};

class UnifiedHudNotifier : public StateNotifier<UnifiedHudState> {
 public:
  UnifiedHudNotifier() : StateNotifier<UnifiedHudState>(UnifiedHudState{}) {}

  const UnifiedHudState& setOrbPosition(QPointF position) {
    UnifiedHudState next = state();
    next.toolOrbPosition = position;
    setState(next);
    return state();
  }
  const UnifiedHudState& hideHalfMoon() {
    UnifiedHudState next = state();
    next.halfMoonVisible = false;
    setState(next);
    return state();
  }
};

// Depends on the host configuration.
extern const NotifierProvider<UnifiedHudNotifier> unifiedHudProvider;

}  // namespace orv::ui
