#include "orv_canvas_ui/src/features/design/viewport/vista_ferma.h"

namespace orv::ui {

VistaFerma::VistaFerma(ChangeNotifier& repaint, Callback onStart, Callback onMove, Callback onSettle)
    : repaint_(repaint),
      onStart_(std::move(onStart)),
      onMove_(std::move(onMove)),
      onSettle_(std::move(onSettle)) {
  repaintListener_ = repaint_.addListener([this] { suCambioVista(); });
}

VistaFerma::~VistaFerma() {
  dispose();
}

void VistaFerma::inizia(GestoDiVista gesture) {
  if (disposed_) return;
  const bool wasIdle = active_.empty();
  active_.insert(gesture);
  if (wasIdle && onStart_) onStart_();
}

void VistaFerma::suCambioVista() {
  if (disposed_) return;
  if (active_.empty()) {
    // A view change made by the program is settled at once.
    notifyListeners();
    return;
  }
  moved_ = true;
  if (onMove_) onMove_();
}

void VistaFerma::finisci(GestoDiVista gesture) {
  if (disposed_) return;
  if (active_.erase(gesture) == 0) return;
  if (active_.empty() && onSettle_) onSettle_();
  seFermaNotifica();
}

void VistaFerma::tuttoFermo() {
  if (disposed_ || active_.empty()) return;
  active_.clear();
  if (onSettle_) onSettle_();
  seFermaNotifica();
}

void VistaFerma::seFermaNotifica() {
  if (!active_.empty() || !moved_) return;
  moved_ = false;
  notifyListeners();
}

void VistaFerma::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // The repaint notifier may already be gone with its session; removing is then a no-op.
  if (!repaint_.isDisposed()) repaint_.removeListener(repaintListener_);
  ChangeNotifier::dispose();
}

}  // namespace orv::ui
