#pragma once

// The application's preference store: an INI file in the application data folder; tests
// override it with MemoryPreferences.

#include <memory>

#include "platform/src/preferences.h"
#include "platform/src/provider_container.h"

namespace orv {

extern const Provider<std::shared_ptr<Preferences>> preferencesProvider;

}  // namespace orv
