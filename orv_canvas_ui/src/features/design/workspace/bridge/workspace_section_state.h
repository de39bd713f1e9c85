#pragma once

// The workspace's active section, shared with the mounted editor through
// workspaceSectionProvider.

#include <QPointF>
#include <QSizeF>
#include <map>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct WorkspaceSectionState {
  WorkspaceMegaSection active = WorkspaceMegaSection::editor;
  bool navVisible = false;

  // Keeps `active` unless a new one is given; the section chips are hidden in every copy.
  WorkspaceSectionState copyWith(std::optional<WorkspaceMegaSection> newActive = std::nullopt) const {
    return {.active = newActive.value_or(active), .navVisible = false};
  }
  friend bool operator==(const WorkspaceSectionState&, const WorkspaceSectionState&) = default;
};

class WorkspaceSectionNotifier : public StateNotifier<WorkspaceSectionState> {
 public:
  WorkspaceSectionNotifier() : StateNotifier<WorkspaceSectionState>(WorkspaceSectionState{}) {}

  // Makes the section the active one; answers the new record.
  const WorkspaceSectionState& select(WorkspaceMegaSection section) {
    setState(state().copyWith(section));
    return state();
  }
  // Hides the section chips; answers the new record.
  const WorkspaceSectionState& hideNav() {
    setState(state().copyWith());
    return state();
  }

  // The fixed place of a section's zone in the canvas scene.
  static QPointF zoneOrigin(WorkspaceMegaSection section);
  // The zone origin plus half the size.
  static QPointF sceneCenter(WorkspaceMegaSection section, QSizeF size);
  // The zone under a scene point; only the editor zone is looked at, and only when the
  // map gives it a size. Right and bottom edges lie outside.
  static std::optional<WorkspaceMegaSection> zonaAlPunto(QPointF point,
                                                         const std::map<WorkspaceMegaSection, QSizeF>& sizes);

 protected:
  // Every publication is a new record, even one equal to the last.
  bool updateShouldNotify(const WorkspaceSectionState&, const WorkspaceSectionState&) const override {
    return true;
  }
};

// Depends on the host configuration, so a new host starts again from the editor.
extern const NotifierProvider<WorkspaceSectionNotifier> workspaceSectionProvider;

}  // namespace orv::ui
