#include "orv_canvas_ui/src/features/design/text/text_pointer_intent.h"

namespace orv::ui {

TextPointerDownIntent textPointerDownIntent(const std::optional<QString>& editedId,
                                            const std::optional<QString>& hitId, bool insideEditBox) {
  if (hitId && hitId != editedId) return TextPointerDownIntent::switchEditTarget;
  if (!editedId || !insideEditBox) return TextPointerDownIntent::none;
  return TextPointerDownIntent::dragCurrentText;
}

}  // namespace orv::ui
