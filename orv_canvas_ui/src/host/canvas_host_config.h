#pragma once

// The host contract through which the editor reaches the application: handed in by
// overriding canvasHostConfigProvider in the application's provider container.

#include "platform/src/provider_container.h"

namespace orv::ui {

struct CanvasHostConfig {};

// Must be overridden; reading it otherwise throws std::logic_error.
extern const Provider<CanvasHostConfig> canvasHostConfigProvider;

}  // namespace orv::ui
