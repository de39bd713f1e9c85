#pragma once

// The storage start-up: resolves who owns the local library for the credential in use
// and installs its namespace before any store is used. One per application; a newer run
// always wins over an older one, and every change of credential resets it.

#include <qcoro/qcorotask.h>

#include <memory>

#include "orv_canvas_ui/src/storage/canvas_storage_state.h"
#include "platform/src/change_notifier.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class CanvasApi;

class CanvasStorageBootstrap {
 public:
  CanvasStorageBootstrap() = delete;

  // Without forza: the ready state at once, or the run already going; otherwise a new
  // run. Answers pronto or errore; failures other than the principal's pass through.
  // `prefs` holds the principal cache that lets an offline start find its library.
  static QCoro::Task<CanvasStorageState> resolve(std::shared_ptr<CanvasApi> api, bool forza = false,
                                                 std::shared_ptr<Preferences> prefs = nullptr);
  // Every run in flight loses, the namespace is uninstalled, the state is daRisolvere.
  static void reset();

  static const CanvasStorageState& state();
  // The published state, for screens to listen to.
  static ValueNotifier<CanvasStorageState>& revision();
};

}  // namespace orv::ui
