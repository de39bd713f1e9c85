#pragma once

// The undo history's step budget and its fast rewind: the kept steps follow the memory
// left to the editor, and a two-finger hold undoes one step after a short delay, then
// keeps undoing at a steady pace until a finger lifts or moves.

#include <cstdint>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenCronologia {
 public:
  static constexpr std::int64_t kAdattamentoMinimoUs = 2'000'000;
  static constexpr int kPassiSottoPressione = 48;
  static constexpr std::int64_t kAttesaPrimoPassoUs = 550'000;
  static constexpr std::int64_t kPassoVeloceUs = 140'000;
  // Viewport pixels a finger may travel and still hold.
  static constexpr double kCorsaMassima = 14.0;

  explicit DesignScreenCronologia(DesignScreenState& state) : s_(state) {}

  // Sets the history limit from the memory budget; unforced, at most once every 2 s.
  void _aggiornaPassiTenuti(bool forza = false);
  // The system's memory warning: 48 steps, and no raise for the next 2 s.
  void _passiAlMinimoPerLaMemoria();
  // Two fingers down, no more in this cluster: the hold timer starts.
  void _armaIndietroVeloce();
  // Stops the rewind; whether it had run. The running flag stays until the last lift.
  bool _fermaIndietroVeloce(bool nessunPuntatore);
  // Whether a rewind step may run now.
  bool _indietroVelocePuoAndare() const;

 private:
  void primoPasso();
  DesignScreenState& s_;
};

}  // namespace orv::ui
