#pragma once

// Whether the generate panel was opened from the AI bar: it then stands over the workspace
// whatever section is shown, until it is closed.

#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

extern const NotifierProvider<StateNotifier<bool>> generaPanelApertoProvider;

}  // namespace orv::ui
