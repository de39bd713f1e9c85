#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_lifecycle_controller.h"

#include <QWidget>

#include "orv_canvas_ui/src/features/design/pointer/text_entry_focus.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/unified_hud_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_nav_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/widgets/popups/copre_la_finestra.h"

namespace orv::ui {
namespace {

bool commandHeld(const QKeyEvent& event) {
  // Qt reports the Mac's Command key as Control and its Control key as Meta.
  return event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
}

}  // namespace

void WorkspaceLifecycleController::initState() {
  UnifiedCanvasWorkspaceState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  if (!s_._canvasBackHandler) {
    s_._canvasBackHandler = std::make_shared<const std::function<bool()>>(
        [s, alive] { return alive.isAlive() && WorkspaceNavController(*s)._handleCanvasBack(); });
  }
  s_._backController = s_.container.read(canvasBackControllerProvider);
  s_._backController->bind(s_._canvasBackHandler, s_.widget);

  const bool scuola = s_.container.read(pendingDesignScuolaProvider);
  const bool empty = s_._progettoMontato.value().vuoto;
  if (scuola) {
    s_._scuolaOpen = true;
  } else if (empty) {
    s_._portfolioOpen = true;
  }
  if (scuola || empty) {
    s_.frames().scheduleMicrotask([s, alive, scuola] {
      if (!alive.isAlive()) return;
      s->container.notifier(workspaceSectionProvider)
          ->select(scuola ? WorkspaceMegaSection::scuola : WorkspaceMegaSection::portfolio);
      if (scuola) s->container.notifier(pendingDesignScuolaProvider)->setState(false);
    });
  }
  s_.frames().addPostFrameCallback([s, alive] {
    if (!alive.isAlive()) return;
    if (s->widget) s->widget->setFocus(Qt::OtherFocusReason);
    s->container.notifier(workspaceGestureBindingsProvider)->load();
    const double height = s->widget ? s->widget->height() : 0.0;
    s->container.notifier(unifiedHudProvider)->setOrbPosition(QPointF(28, 0.42 * height));
    s->frames().addPostFrameCallback([s, alive] {
      if (alive.isAlive() && !s->_progettoMontato.value().vuoto)
        WorkspaceNavController(*s)._flyToSection(WorkspaceMegaSection::editor);
    });
    s->frames().scheduleFrame();
  });
  s_.frames().scheduleFrame();
}

void WorkspaceLifecycleController::dispose() {
  if (s_._backController) s_._backController->unbind(s_._canvasBackHandler);
  s_._backController.reset();
  s_._killAlive();
}

bool WorkspaceLifecycleController::_onGlobalKey(const QKeyEvent& event) {
  if (!s_._mounted() || event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
  return _handleKeyboardKey(event);
}

bool WorkspaceLifecycleController::_isUndoShortcut(const QKeyEvent& event) {
  return event.key() == Qt::Key_Z && commandHeld(event) && !(event.modifiers() & Qt::ShiftModifier);
}

bool WorkspaceLifecycleController::_isRedoShortcut(const QKeyEvent& event) {
  if (!commandHeld(event)) return false;
  return (event.key() == Qt::Key_Z && (event.modifiers() & Qt::ShiftModifier)) || event.key() == Qt::Key_Y;
}

bool WorkspaceLifecycleController::_handleKeyboardKey(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Escape) return s_._backController && s_._backController->handleEscape();
  const bool undo = _isUndoShortcut(event);
  const bool redo = !undo && _isRedoShortcut(event);
  if (!undo && !redo) return false;
  if (tastieraCedutaAllaScrittura()) return false;
  // Under a page or dialog over the window the keys are that page's.
  if (s_.widget && finestraCoperta(*s_.widget->window())) return false;
  // The mannequin section has a history of its own, the body's strokes: the keys do what its
  // toolbar's undo and redo do, never reaching the editor hidden beneath.
  if (s_._manichinoOpen && !s_._scuolaOpen && !s_._portfolioOpen && !s_._fotoInstagramOpen) {
    const std::shared_ptr<DesignScreenBridge> bridge = s_.container.read(designScreenBridgeProvider);
    const std::function<bool()> onBody = undo ? bridge->mannequinUndo : bridge->mannequinRedo;
    if (onBody) onBody();
    return true;
  }
  // Under a section over the editor, the editor is hidden: its history stays as it is.
  if (s_.fullscreenOpen()) return false;
  if (undo) {
    _performUndo();
    return true;
  }
  const std::shared_ptr<DesignScreenBridge> bridge = s_.container.read(designScreenBridgeProvider);
  if (bridge->redoLast) bridge->redoLast();
  return true;
}

void WorkspaceLifecycleController::_performUndo() {
  const std::shared_ptr<DesignScreenBridge> bridge = s_.container.read(designScreenBridgeProvider);
  if (bridge->undoLast) bridge->undoLast();
  s_.haptics().impact(HapticImpact::medium);
}

}  // namespace orv::ui
