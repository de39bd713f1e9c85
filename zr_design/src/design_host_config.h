#pragma once

// The host contract of this application: computed from the resolved tenancy, the client
// and the language, and recomputed whenever one of them changes.

#include "platform/src/provider_container.h"

namespace zr {

// The override of canvasHostConfigProvider in the application's container. Reading the
// contract before the storage gate published a tenancy throws std::logic_error.
orv::ProviderOverride designHostConfigOverride();

}  // namespace zr
