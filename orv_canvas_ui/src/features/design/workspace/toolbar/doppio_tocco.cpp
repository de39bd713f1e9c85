#include "orv_canvas_ui/src/features/design/workspace/toolbar/doppio_tocco.h"

namespace orv::ui {

void DoppioTocco::tocca(const QString& id, bool active, const std::function<void()>& onDouble,
                        const std::function<void()>& onSingle, bool closedPopupThroughVeil) {
  if (active && closedPopupThroughVeil) {
    _timer.cancel();
    _pendingId.reset();
    return;
  }
  const bool second = _pendingId == id && _timer.isActive();
  _timer.cancel();
  if (second) {
    _pendingId.reset();
    if (onDouble) onDouble();
    return;
  }
  _pendingId = id;
  _timer = timers_.oneShot(kDoppioToccoMicros, [] {});
  if (onSingle) onSingle();
}

}  // namespace orv::ui
