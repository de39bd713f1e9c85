#include "orv_canvas_ui/src/features/design/screen/images/image_cmd_state.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"

namespace orv::ui {

bool ImageCmdState::failed(const CanvasCommand* command) const {
  return std::any_of(failedCommands.begin(), failedCommands.end(),
                     [command](const CanvasCommandPtr& c) { return c.get() == command; });
}

std::vector<CanvasCommandPtr> ImageCmdState::persistableTail(
    const std::vector<CanvasCommandPtr>& tail) const {
  if (failedCommands.empty()) return tail;
  for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
    if (failed(it->get())) return std::vector<CanvasCommandPtr>(it.base(), tail.end());
  }
  return tail;
}

std::shared_ptr<ImageCmdState> ImageCmdState::of(const DesignScreenState& state) {
  return editorSideRecord<ImageCmdState>(state);
}

}  // namespace orv::ui
