#pragma once

// The AI stencil of the stencil tool: the selected design (or, in the stencil section, the
// stencil sheet's placement) sent as an AI stencil with the tool's line weight, realism and
// quality.

#include <qcoro/qcorotask.h>

#include <optional>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenAiTools {
 public:
  explicit DesignScreenAiTools(DesignScreenState& state) : s_(state) {}

  // Keeps both values as the stencil settings, publishes, then runs the AI stencil.
  QCoro::Task<void> _applyStencilWithParams(ImageGenTier tier, double lineWeight, double realism);
  // In the stencil section with placements: the selected placement's AI stencil. Otherwise
  // the selection on white as an AI stencil image job; without a selection the artist is
  // asked to select something first.
  QCoro::Task<void> _applyStencil(std::optional<ImageGenTier> tier = std::nullopt);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
