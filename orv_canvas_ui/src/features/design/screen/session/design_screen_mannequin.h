#pragma once

// The mannequin workshop as the project keeps it: layers, pose, body, camera, scan photo,
// 3D scans and the mannequin section's session.

#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/records/mannequin_workshop_record.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_layers.h"

namespace orv::ui {

class DesignScreenMannequin {
 public:
  explicit DesignScreenMannequin(DesignScreenState& state) : s_(state) {}

  // A scan photo whose PNG is over the limit is left out and added to `leftOut`.
  MannequinWorkshopRecord _encodeMannequinWorkshopRecord(std::vector<ImageLeftOut>* leftOut = nullptr) const;
  // Nothing without a record; a part of it that cannot be read leaves that value as it was.
  void _restoreMannequinWorkshop(const std::optional<MannequinWorkshopRecord>& record);
  // Forgets the cached preview so it is drawn again.
  void _invalidateMannequinProjectPreview();
  // Whether the mannequin section's session holds work of the artist's (the one the final
  // save takes while disposing).
  bool _sessioneHaLavoro() const;
  // From now until the editor goes, every change of the mannequin section's session marks
  // the project for its autosave, except while a project loads or the editor is disposed.
  void _seguiLaSessione();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
