#include "orv_canvas_ui/src/features/design/screen/gpu_groups/selezione_sulla_gpu_record.h"

#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"

namespace orv::ui {

std::shared_ptr<SelezioneSullaGpuRecord> SelezioneSullaGpuRecord::of(const DesignScreenState& state) {
  return editorSideRecord<SelezioneSullaGpuRecord>(state);
}

}  // namespace orv::ui
