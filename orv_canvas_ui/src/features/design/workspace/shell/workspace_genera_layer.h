#pragma once

// The generate section's panel over the workspace: while the section is shown, or since the AI
// bar opened it (then with a close button), the panel the mounted editor builds stands at the
// right, clear of the side toolbar; it is built again for each editor that takes the bridge.

#include <QPointer>

class QPushButton;
#include <memory>

#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_chrome_layer.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct DesignScreenBridge;

inline constexpr int kGeneraPanelWidth = 340;

class WorkspaceGeneraLayer : public WorkspaceChromeLayer {
  Q_OBJECT
 public:
  WorkspaceGeneraLayer(ProviderContainer& container, QWidget* parent = nullptr);
  ~WorkspaceGeneraLayer() override;

  // Builds, shows or hides the panel for the section and the editor now.
  void sync();
  QWidget* panel() const { return panel_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  ProviderContainer& container_;
  QPointer<QWidget> panel_;
  QPushButton* close_ = nullptr;
  // The bridge and owner the panel was built for.
  std::weak_ptr<DesignScreenBridge> builtOn_;
  std::weak_ptr<const void> builtFor_;
  std::vector<ProviderSubscription> watches_;
};

}  // namespace orv::ui
