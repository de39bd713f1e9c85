#include "orv_canvas_ui/src/features/design/screen/session/brush_registry_load.h"

#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"

namespace orv::ui {

std::shared_ptr<BrushRegistryLoad> BrushRegistryLoad::of(const DesignScreenState& state) {
  return editorSideRecord<BrushRegistryLoad>(state);
}

}  // namespace orv::ui
