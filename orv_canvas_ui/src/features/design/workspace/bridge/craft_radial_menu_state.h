#pragma once

// The craft radial menu's state, held for the session and reset by a project switch.

#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// No value is set until the menu itself is in the studio.
struct CraftRadialMenuState {
  friend bool operator==(const CraftRadialMenuState&, const CraftRadialMenuState&) = default;
};

class CraftRadialMenuNotifier : public StateNotifier<CraftRadialMenuState> {
 public:
  CraftRadialMenuNotifier() : StateNotifier<CraftRadialMenuState>(CraftRadialMenuState{}) {}
};

// Depends on the host configuration.
extern const NotifierProvider<CraftRadialMenuNotifier> craftRadialMenuProvider;

}  // namespace orv::ui
