#include "orv_canvas_ui/src/features/design/controllers/canvas_workspace_controller.h"

#include "orv_design_core/src/mannequin/mannequin_rig.h"
#include "orv_design_core/src/painter_rules/tratto_vivo_fuori.h"

namespace orv::ui {

CanvasWorkspaceController::CanvasWorkspaceController()
    : _mannequinPose(MannequinRig::defaultHumanPose()),
      _machineSettings(std::make_shared<TattooMachineSettings>()),
      _penNeedleSettings(std::make_shared<TattooMachineSettings>(
          TattooMachineSettings::forPenNeedle(0xFF12121A, TattooNeedlePreset::rl7))) {}

const std::shared_ptr<TrattoVivoFuori>& CanvasWorkspaceController::_trattoVivoFuori() {
  if (!trattoVivoFuori_) {
    trattoVivoFuori_ = std::make_shared<TrattoVivoFuori>(
        [this, alive = alive_.token()]() -> DrawStrokePtr { return alive ? _liveStroke : nullptr; });
  }
  return trattoVivoFuori_;
}

void CanvasWorkspaceController::_disposeFields() {
  _editorFocus.dispose();
  _anniPelleNotifier.dispose();
  _lineCorrectionPreview.dispose();
  if (trattoVivoFuori_) trattoVivoFuori_->dispose();
  _analysisTimer.cancel();
}

}  // namespace orv::ui
