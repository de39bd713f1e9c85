#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"

#include <QApplication>
#include <QDialog>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/pointer/text_entry_focus.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/widgets/popups/canvas_popup_scope.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {
namespace {

// The bound widget carries the popup scope; it goes with the binding.
void dropScopeOf(QWidget* element) {
  if (element) delete element->findChild<CanvasPopupScope*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

CanvasBackController::Step CanvasBackController::registerOverlay(Step onBack) {
  const std::uint64_t id = nextId_++;
  overlays_.push_back({id, std::move(onBack)});
  return [this, id, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    std::erase_if(overlays_, [id](const VoceOverlay& v) { return v.id == id; });
  };
}

bool CanvasBackController::_closeTopOverlay() {
  if (overlays_.empty()) return false;
  Step onBack = std::move(overlays_.back().onBack);
  overlays_.pop_back();
  if (onBack) onBack();
  return true;
}

void CanvasBackController::bind(Handler handler, QWidget* element) {
  _backHandler = std::move(handler);
  dropScopeOf(_element);
  _element = element;
  if (!element) return;
  dropScopeOf(element);
  // The scope may outlive the controller: both steps check it is still there.
  const std::weak_ptr<bool> alive = alive_;
  new CanvasPopupScope(
      element, [this, alive] { return alive.expired() ? 0 : retainCanvasRoute(); },
      [this, alive](int token) {
        if (!alive.expired()) releaseCanvasRoute(token);
      },
      [this, alive](std::function<void()> onBack) -> std::function<void()> {
        if (alive.expired()) return nullptr;
        return registerOverlay(std::move(onBack));
      });
}

void CanvasBackController::unbind(const Handler& handler) {
  if (!handler || handler != _backHandler) return;
  _backHandler.reset();
  dropScopeOf(_element);
  _element = nullptr;
  overlays_.clear();
  _retainedCanvasRoutes = 0;
  ++_epoch;
}

bool CanvasBackController::handleBackOrExit() {
  if (handleBack()) return true;
  if (_onExit) _onExit();
  return false;
}

bool CanvasBackController::handleBack() {
  if (_preBack) _preBack();
  if (_retainedCanvasRoutes >= 1) {
    _popCanvasRoute();
    return true;
  }
  if (_popCanvasRoute()) return true;
  if (_closeTopOverlay()) return true;
  // Held while it runs: the handler may unbind.
  const Handler handler = _backHandler;
  return handler && *handler && (*handler)();
}

bool CanvasBackController::handleEscape() {
  if (escapeShouldYield()) return false;
  if (_preBack) _preBack();
  return handleBackOrExit();
}

bool CanvasBackController::escapeShouldYield() const {
  return tastieraCedutaAllaScrittura() || !ownsTopRoute();
}

QWidget* CanvasBackController::canvasModal() const {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !_element) return nullptr;
  // A modal window parented inside the workspace's window is one the canvas opened.
  for (QWidget* w = modal->parentWidget(); w; w = w->parentWidget()) {
    if (w == _element->window()) return modal;
  }
  return nullptr;
}

bool CanvasBackController::ownsTopRoute() const {
  if (!_element) return false;
  QWidget* modal = QApplication::activeModalWidget();
  return !modal || canvasModal() == modal;
}

bool CanvasBackController::_popCanvasRoute() {
  if (QWidget* modal = canvasModal()) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
    return true;
  }
  if (!_element) return false;
  CanvasDialogBarrier* top = topCanvasDialogBarrier(_element->window());
  if (!top) return false;
  top->dismiss();
  return true;
}

int CanvasBackController::retainCanvasRoute() {
  ++_retainedCanvasRoutes;
  return _epoch;
}

void CanvasBackController::releaseCanvasRoute(int token) {
  if (token == _epoch && _retainedCanvasRoutes > 0) --_retainedCanvasRoutes;
}

const Provider<std::shared_ptr<CanvasBackController>> canvasBackControllerProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  // Both hooks only read the host configuration in this studio.
  return std::make_shared<CanvasBackController>(CanvasBackController::Step{}, CanvasBackController::Step{});
});

}  // namespace orv::ui
