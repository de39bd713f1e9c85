#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_services.h"

#include <algorithm>

namespace orv::ui {

double toolbarTop(double baseTop, double dragOffset, double screenHeight) {
  // On a screen too short for both bounds the lower one wins.
  return std::clamp(baseTop + dragOffset, 8.0, std::max(8.0, screenHeight - 120.0));
}

double toolbarDragOffset(double offset, double dy, double minOffset, double screenHeight) {
  return std::clamp(offset + dy, minOffset, std::max(minOffset, screenHeight - 160.0));
}

}  // namespace orv::ui
