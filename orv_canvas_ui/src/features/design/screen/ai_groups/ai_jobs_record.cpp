#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"

#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"

namespace orv::ui {

std::shared_ptr<AiJobsRecord> AiJobsRecord::of(const DesignScreenState& state) {
  return editorSideRecord<AiJobsRecord>(state);
}

}  // namespace orv::ui
