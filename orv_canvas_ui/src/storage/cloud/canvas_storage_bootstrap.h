#pragma once

// The storage start-up: resolves who owns the local library for the credential in use
// and installs its namespace before any store is used. One per application; a newer run
// always wins over an older one, and every change of credential resets it.

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "orv_canvas_ui/src/storage/canvas_storage_state.h"
#include "platform/src/base/change_notifier.h"

namespace orv {
class Preferences;
class TimerService;
}  // namespace orv

namespace orv::ui {

class CanvasApi;

class CanvasStorageBootstrap {
 public:
  CanvasStorageBootstrap() = delete;

  // Without forza: the ready state at once, or the run already going; otherwise a new
  // run. Answers pronto or errore; a failure of no known kind is an errore without one.
  // Once ready it resumes a half-done migration, then looks for a library of another
  // namespace, then leaves the maker's cloud, without holding readiness up.
  // `prefs` holds the principal cache that lets an offline start find its library.
  static QCoro::Task<CanvasStorageState> resolve(std::shared_ptr<CanvasApi> api, bool forza = false,
                                                 std::shared_ptr<Preferences> prefs = nullptr);
  // Every run in flight loses, the namespace is uninstalled, the state is daRisolvere.
  static void reset();

  // The timers of the data root's 3-second wait; none for the system's.
  static void usaTimer(TimerService* timers);

  // Publishes a state as a run does; for a host (or a test) that installed its namespace itself.
  static void _pubblica(CanvasStorageState state);

  static const CanvasStorageState& state();
  // The published state, for screens to listen to.
  static ValueNotifier<CanvasStorageState>& revision();
};

}  // namespace orv::ui
