#pragma once

// The workspace's learning layer: while it is shown it holds a learning screen built at
// that opening, which goes when the layer is hidden, so each opening starts afresh.

#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/fullscreen_section_overlay.h"

namespace orv::ui {

class UnifiedScuolaOverlay : public FullscreenSectionOverlay {
  Q_OBJECT
 public:
  UnifiedScuolaOverlay(std::function<ScuolaWorkspace::Servizi()> servizi, std::function<void()> onClose,
                       std::function<void(WorkspaceMegaSection)> onFlyToSection, QWidget* parent = nullptr);

  // The screen of this opening; none while the layer is hidden.
  ScuolaWorkspace* workspace() const { return static_cast<ScuolaWorkspace*>(section()); }
};

}  // namespace orv::ui
