#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cover.h"

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_layers.h"

namespace orv::ui {

std::vector<CoverVariantRecord> DesignScreenCover::_encodeCoverVariants() const {
  return s_._coverVariants;
}

void DesignScreenCover::_restoreCoverVariants(const std::vector<CoverVariantRecord>& records) {
  const std::int64_t now = s_._timers().nowMicros();
  s_._coverVariants = records;
  for (CoverVariantRecord& r : s_._coverVariants) r.readyAtMs = readyAtMsOr(r.readyAtMs, now);
}

}  // namespace orv::ui
