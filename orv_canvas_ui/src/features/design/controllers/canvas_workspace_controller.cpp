#include "orv_canvas_ui/src/features/design/controllers/canvas_workspace_controller.h"

namespace orv::ui {

CanvasWorkspaceController::CanvasWorkspaceController()
    : _machineSettings(std::make_shared<TattooMachineSettings>()),
      _penNeedleSettings(std::make_shared<TattooMachineSettings>(
          TattooMachineSettings::forPenNeedle(0xFF12121A, TattooNeedlePreset::rl7))) {
  _correctionStopwatch.start();
}

}  // namespace orv::ui
