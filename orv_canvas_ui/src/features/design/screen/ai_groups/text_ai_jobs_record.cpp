#include "orv_canvas_ui/src/features/design/screen/ai_groups/text_ai_jobs_record.h"

#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"

namespace orv::ui {

std::shared_ptr<TextAiJobsRecord> TextAiJobsRecord::of(const DesignScreenState& state) {
  return editorSideRecord<TextAiJobsRecord>(state);
}

}  // namespace orv::ui
