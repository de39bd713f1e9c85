#pragma once

// The workspace's mannequin layer: while it is shown it holds a mannequin section built at
// that opening, which goes when the layer is hidden, so each opening starts afresh from
// the saved session; the session is written as the section is hidden.

#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/fullscreen_section_overlay.h"

namespace orv::ui {

class UnifiedManichinoOverlay : public FullscreenSectionOverlay {
  Q_OBJECT
 public:
  UnifiedManichinoOverlay(std::function<ManichinoServizi()> servizi, std::function<void()> onClose,
                          std::function<void(WorkspaceMegaSection)> onFlyToSection,
                          QWidget* parent = nullptr);

  // The section of this opening; none while the layer is hidden.
  ManichinoWorkspace* workspace() const { return static_cast<ManichinoWorkspace*>(section()); }
};

}  // namespace orv::ui
