#pragma once

// Which action's panel the AI gateway shows, application-wide: none shows its tiles. The
// results strip opens the variants panel through it after placing a result.

#include <optional>

#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

ValueNotifier<std::optional<VoceAi>>& portaAiAperto();

}  // namespace orv::ui
