#pragma once

// The application's preference store: an INI file in the application data folder; tests
// override it with MemoryPreferences.

#include <memory>

#include "platform/src/preferences.h"
#include "platform/src/provider_container.h"

namespace orv {

extern const Provider<std::shared_ptr<Preferences>> preferencesProvider;

// The INI preferences of the application data folder (made if missing), as the provider
// gives them.
std::shared_ptr<Preferences> openApplicationPreferences();

}  // namespace orv
