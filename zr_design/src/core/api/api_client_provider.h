#pragma once

// The application's one back-end client, constructed on first read and initialised by
// the start-up.

#include <memory>

#include "platform/src/provider_container.h"
#include "zr_design/src/core/api/api_client.h"

namespace zr {

extern const orv::Provider<std::shared_ptr<ApiClient>> apiClientProvider;

}  // namespace zr
