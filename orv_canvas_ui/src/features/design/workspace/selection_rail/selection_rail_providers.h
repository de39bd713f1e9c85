#pragma once

// The selection rail's natural height and its width over that height, as the rail last
// reported them; none before the rail has been shown and after a project switch.

#include <optional>

#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

using RailMisuraNotifier = StateNotifier<std::optional<double>>;

// Both depend on the host configuration.
extern const NotifierProvider<RailMisuraNotifier> railAltezzaNaturaleProvider;
extern const NotifierProvider<RailMisuraNotifier> railLarghezzaPerAltezzaProvider;

}  // namespace orv::ui
