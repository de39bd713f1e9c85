#include "orv_canvas_ui/src/features/design/ai/porta_ai_aperto.h"

namespace orv::ui {

ValueNotifier<std::optional<VoceAi>>& portaAiAperto() {
  static ValueNotifier<std::optional<VoceAi>> value;
  return value;
}

}  // namespace orv::ui
