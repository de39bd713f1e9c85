#pragma once

// The workspace's two settings popups: each is built when its flag turns on and thrown
// away when the flag turns off, so every opening reads its settings afresh.

#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/workspace_stack_layer.h"

class QWidget;

namespace orv::ui {

class MatitaPreferenze;
class SettingsPopupShell;
struct UnifiedCanvasWorkspaceState;

class WorkspaceSettingsPopups {
 public:
  WorkspaceSettingsPopups(UnifiedCanvasWorkspaceState& state, QWidget* screen);
  ~WorkspaceSettingsPopups();

  // Opens or drops the popups after the flags, keeping the stack's layer entries in step.
  void sync(std::map<WorkspaceStackLayer, QWidget*>& layers);
  // The open popups built again (in a new language, say), each still open.
  void renew(std::map<WorkspaceStackLayer, QWidget*>& layers);

 private:
  SettingsPopupShell* openEditor();
  SettingsPopupShell* openGeneral();
  // A tap outside the card closes it, unless that tap is on the button that opened it:
  // that button's own toggle closes it then, so the tap does not close and reopen it.
  void close(bool editor);

  UnifiedCanvasWorkspaceState& state_;
  QWidget* screen_;
  QPointer<SettingsPopupShell> editor_;
  QPointer<SettingsPopupShell> general_;
  // Dropped popups whose deferred deletion has not run yet.
  std::vector<QPointer<SettingsPopupShell>> retired_;
  std::unique_ptr<MatitaPreferenze> matita_;
};

}  // namespace orv::ui
