#pragma once

// The cover-up variants waiting in their queue, as the project keeps them.

#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_ready_item_record.h"

namespace orv::ui {

class DesignScreenCover {
 public:
  explicit DesignScreenCover(DesignScreenState& state) : s_(state) {}

  std::vector<CoverVariantRecord> _encodeCoverVariants() const;
  // Replaces the queue; a variant saved without a time is ready now.
  void _restoreCoverVariants(const std::vector<CoverVariantRecord>& records);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
