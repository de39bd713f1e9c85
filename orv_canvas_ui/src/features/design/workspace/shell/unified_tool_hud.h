#pragma once

// The pill at the top left of the workspace that names the tool in use, with a dot for the
// tools that mark the canvas, and under it, while an AI job of the project has succeeded,
// a pill that leads to the AI results.

#include <QString>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/tool/tool_state.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_chrome_layer.h"
#include "platform/src/provider_container.h"

class QLabel;

namespace orv::ui {

struct ToolHudInfo {
  QString labelKey;
  QString glyph;
  // Pen, eraser, machine, layer frame and text put marks on the canvas.
  bool marking = false;
  friend bool operator==(const ToolHudInfo&, const ToolHudInfo&) = default;
};

ToolHudInfo infoForTool(DrawTool tool, SelectionWorkflowMode workflow);

class UnifiedToolHud : public WorkspaceChromeLayer {
  Q_OBJECT
 public:
  UnifiedToolHud(ProviderContainer& container, std::function<void()> onOpenAiResults,
                 QWidget* parent = nullptr);
  ~UnifiedToolHud() override;

  void refresh();
  QWidget* toolPill() const { return toolPill_; }
  QWidget* aiPill() const { return aiPill_; }
  QString toolLabel() const;

 private:
  ProviderContainer& container_;
  std::function<void()> onOpenAiResults_;
  QWidget* toolPill_;
  QLabel* dot_;
  QLabel* icon_;
  QLabel* label_;
  QWidget* aiPill_;
  std::vector<ProviderSubscription> watches_;
};

}  // namespace orv::ui
