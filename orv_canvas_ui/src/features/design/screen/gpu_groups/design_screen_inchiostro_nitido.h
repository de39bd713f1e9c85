#pragma once

// The sharp ink overlay: where the view is magnified beyond the engine's pixels the GPU
// ink looks soft, so the CPU painter redraws it sharply once the view has rested.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenInchiostroNitido {
 public:
  static constexpr std::int64_t kRestMicros = 220'000;

  explicit DesignScreenInchiostroNitido(DesignScreenState& state) : s_(state) {}

  // Hides the overlay, then, when the GPU holds the document on screen without a GPU
  // window, shows it again after the view has rested if it serves then.
  void _armaInchiostroNitido();
  void _nascondiInchiostroNitido();
  bool _inchiostroNitidoServe() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
