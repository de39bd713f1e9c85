#include "orv_canvas_ui/src/features/design/workspace/shell/unified_manichino_overlay.h"

namespace orv::ui {

UnifiedManichinoOverlay::UnifiedManichinoOverlay(std::function<ManichinoServizi()> servizi,
                                                 std::function<void()> onClose,
                                                 std::function<void(WorkspaceMegaSection)> onFlyToSection,
                                                 QWidget* parent)
    : FullscreenSectionOverlay(
          [servizi = std::move(servizi), onClose = std::move(onClose),
           onFlyToSection = std::move(onFlyToSection)](QWidget* into) -> QWidget* {
            return new ManichinoWorkspace(servizi(), onClose, onFlyToSection, into);
          },
          // The section goes later, but its session is written now, for a save that
          // follows at once.
          [](QWidget* section) { static_cast<ManichinoWorkspace*>(section)->canvas()->snapshotSessionNow(); },
          parent) {}

}  // namespace orv::ui
