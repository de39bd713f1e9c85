#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_settings_popups.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_shell.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/unified_editor_settings_popup.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/unified_general_settings_popup.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace_state.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"

namespace orv::ui {
namespace {

QWidget* anchorOf(const std::shared_ptr<WidgetKey>& key) {
  return key ? key->widget() : nullptr;
}

// A dropped popup goes after the event that dropped it, which may still be running in it;
// it is kept in `retired` so that it never outlives the stylus settings it reads.
void drop(QPointer<SettingsPopupShell>& shell, std::map<WorkspaceStackLayer, QWidget*>& layers,
          WorkspaceStackLayer which, std::vector<QPointer<SettingsPopupShell>>& retired) {
  layers.erase(which);
  if (!shell) return;
  shell->hide();
  shell->deleteLater();
  std::erase_if(retired, [](const QPointer<SettingsPopupShell>& gone) { return gone.isNull(); });
  retired.push_back(shell);
  shell.clear();
}

}  // namespace

WorkspaceSettingsPopups::WorkspaceSettingsPopups(UnifiedCanvasWorkspaceState& state, QWidget* screen)
    : state_(state), screen_(screen) {}

WorkspaceSettingsPopups::~WorkspaceSettingsPopups() {
  // Their close handlers point here, and the editor popup reads `matita_`.
  delete editor_.data();
  delete general_.data();
  for (const QPointer<SettingsPopupShell>& shell : retired_) delete shell.data();
}

void WorkspaceSettingsPopups::sync(std::map<WorkspaceStackLayer, QWidget*>& layers) {
  if (state_._editorSettingsOpen && !editor_) {
    editor_ = openEditor();
    layers[WorkspaceStackLayer::editorSettingsPopup] = editor_;
  } else if (!state_._editorSettingsOpen && editor_) {
    drop(editor_, layers, WorkspaceStackLayer::editorSettingsPopup, retired_);
  }
  if (state_._generalSettingsOpen && !general_) {
    general_ = openGeneral();
    layers[WorkspaceStackLayer::generalSettingsPopup] = general_;
  } else if (!state_._generalSettingsOpen && general_) {
    drop(general_, layers, WorkspaceStackLayer::generalSettingsPopup, retired_);
  }
}

void WorkspaceSettingsPopups::renew(std::map<WorkspaceStackLayer, QWidget*>& layers) {
  if (editor_) drop(editor_, layers, WorkspaceStackLayer::editorSettingsPopup, retired_);
  if (general_) drop(general_, layers, WorkspaceStackLayer::generalSettingsPopup, retired_);
  sync(layers);
}

SettingsPopupShell* WorkspaceSettingsPopups::openEditor() {
  if (!matita_) {
    if (const std::shared_ptr<LibraryStores> stores = state_.container.read(libraryStoresProvider)) {
      matita_ = std::make_unique<MatitaPreferenze>(stores->tenant());
      matita_->carica();
    }
  }
  const auto bridge = state_.container.read(designScreenBridgeProvider);
  SettingsPopupShell* shell = UnifiedEditorSettingsPopup::open(
      screen_, state_.container, matita_.get(), [this] { close(true); },
      anchorOf(bridge->editorSettingsButtonKey));
  shell->setObjectName(workspaceLayerName(WorkspaceStackLayer::editorSettingsPopup));
  return shell;
}

SettingsPopupShell* WorkspaceSettingsPopups::openGeneral() {
  const auto bridge = state_.container.read(designScreenBridgeProvider);
  SettingsPopupShell* shell = UnifiedGeneralSettingsPopup::open(
      screen_, state_.container, [this] { close(false); }, anchorOf(bridge->generalSettingsButtonKey));
  shell->setObjectName(workspaceLayerName(WorkspaceStackLayer::generalSettingsPopup));
  return shell;
}

void WorkspaceSettingsPopups::close(bool editor) {
  const auto bridge = state_.container.read(designScreenBridgeProvider);
  QPointer<QWidget> anchor =
      anchorOf(editor ? bridge->editorSettingsButtonKey : bridge->generalSettingsButtonKey);
  UnifiedCanvasWorkspaceState* state = &state_;
  const AliveToken alive = state_._aliveToken();
  // After the press has reached its widget: while it is still held on the opening button,
  // the button's release toggles the popup shut.
  QMetaObject::invokeMethod(
      screen_,
      [state, alive, anchor, editor] {
        if (!alive.isAlive()) return;
        if (anchor && QApplication::mouseButtons() != Qt::NoButton &&
            anchor->rect().contains(anchor->mapFromGlobal(QCursor::pos())))
          return;
        bool& open = editor ? state->_editorSettingsOpen : state->_generalSettingsOpen;
        if (!open) return;
        open = false;
        state->setState();
      },
      Qt::QueuedConnection);
}

}  // namespace orv::ui
