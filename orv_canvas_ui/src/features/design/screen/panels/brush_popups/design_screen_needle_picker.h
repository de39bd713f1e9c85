#pragma once

// The machine's needle picker as the editor opens it: with the machine's current needle,
// and a pick becoming the machine's needle with its tip brush made ready.

#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/needle_picker_bar.h"

namespace orv::ui {

class DesignScreenNeedlePicker {
 public:
  explicit DesignScreenNeedlePicker(DesignScreenState& state) : s_(state) {}

  void _openNeedlePicker();
  // The machine's needle, or the pen's while the machine has no settings yet.
  TattooNeedlePreset _machineNeedle() const;
  QCoro::Task<void> _applyMachineNeedle(TattooNeedlePreset preset);
  static NeedlePickerStrings _needlePickerStrings();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
