#pragma once

// The providers behind the editor's tool, chrome and viewport sessions. They live as long
// as the provider container, across editor screens; the host configuration is their one
// dependency.

#include "orv_canvas_ui/src/features/design/chrome/chrome_controller.h"
#include "orv_canvas_ui/src/features/design/tool/tool_controller.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_controller.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

extern const NotifierProvider<ToolController> toolStateProvider;
extern const NotifierProvider<ChromeController> chromeStateProvider;
extern const Provider<std::shared_ptr<ViewportController>> viewportControllerProvider;

}  // namespace orv::ui
