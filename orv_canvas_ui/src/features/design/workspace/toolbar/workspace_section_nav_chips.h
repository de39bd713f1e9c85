#pragma once

// The chips that jump to another workspace section: one per section of the navigation
// list (editor, scuola, portfolio, manichino) but the excluded one, 4 px apart.

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/workspace_mega_section.h"
#include "platform/src/haptics.h"

namespace orv::ui {

// The navigation list without the given section, in its fixed order.
std::vector<WorkspaceMegaSection> sidebarNavSectionsExcluding(WorkspaceMegaSection excluded);
// The string-table key of a section's label.
QString workspaceSectionLabelKey(WorkspaceMegaSection section);

class WorkspaceSectionNavChips : public QWidget {
  Q_OBJECT
 public:
  WorkspaceSectionNavChips(WorkspaceMegaSection excluded, std::function<void(WorkspaceMegaSection)> onSelect,
                           std::optional<WorkspaceMegaSection> current, Haptics& haptics,
                           QWidget* parent = nullptr);
};

}  // namespace orv::ui
