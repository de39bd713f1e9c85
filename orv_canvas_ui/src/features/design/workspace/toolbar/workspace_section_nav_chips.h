#pragma once

// The chips that jump to another workspace section: one per section of the navigation
// list (editor, scuola, portfolio, manichino) but the excluded one, 4 px apart; and the
// light card that holds them beside a section's own tool bar.

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "platform/src/haptics.h"

namespace orv::ui {

class WorkspaceSectionNavChips : public QWidget {
  Q_OBJECT
 public:
  WorkspaceSectionNavChips(WorkspaceMegaSection excluded, std::function<void(WorkspaceMegaSection)> onSelect,
                           std::optional<WorkspaceMegaSection> current, Haptics& haptics,
                           QWidget* parent = nullptr);
};

// The other sections' chips on a light card; none of them is marked as the current one.
class WorkspaceSectionNavExpandCard : public QWidget {
  Q_OBJECT
 public:
  WorkspaceSectionNavExpandCard(WorkspaceMegaSection section,
                                std::function<void(WorkspaceMegaSection)> onSelect, Haptics& haptics,
                                QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orv::ui
