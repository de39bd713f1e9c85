#include "orv_canvas_ui/src/features/design/workspace/shell/unified_scuola_overlay.h"

namespace orv::ui {

UnifiedScuolaOverlay::UnifiedScuolaOverlay(std::function<ScuolaWorkspace::Servizi()> servizi,
                                           std::function<void()> onClose,
                                           std::function<void(WorkspaceMegaSection)> onFlyToSection,
                                           QWidget* parent)
    : FullscreenSectionOverlay(
          [servizi = std::move(servizi), onClose = std::move(onClose),
           onFlyToSection = std::move(onFlyToSection)](QWidget* into) -> QWidget* {
            return new ScuolaWorkspace(servizi(), onClose, onFlyToSection, into);
          },
          {}, parent) {}

}  // namespace orv::ui
