#pragma once

// The workspace's learning layer: while it is shown it holds a learning screen built at
// that opening, which goes when the layer is hidden, so each opening starts afresh.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_workspace.h"

namespace orv::ui {

class UnifiedScuolaOverlay : public QWidget {
  Q_OBJECT
 public:
  UnifiedScuolaOverlay(std::function<ScuolaWorkspace::Servizi()> servizi, std::function<void()> onClose,
                       std::function<void(WorkspaceMegaSection)> onFlyToSection, QWidget* parent = nullptr);

  // The screen of this opening; none while the layer is hidden.
  ScuolaWorkspace* workspace() const { return workspace_.data(); }
  // Shown, it builds the screen unless it has one; hidden, it lets it go. A window that is
  // minimised and shown again keeps it.
  void setVisible(bool visible) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<ScuolaWorkspace::Servizi()> servizi_;
  std::function<void()> onClose_;
  std::function<void(WorkspaceMegaSection)> onFlyToSection_;
  QPointer<ScuolaWorkspace> workspace_;
};

}  // namespace orv::ui
