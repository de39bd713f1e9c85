#pragma once

// Debounced, serialised snapshots of the mannequin section into its session: asks made
// while a snapshot runs collapse into exactly one more after it, and a timer restarted on
// every ask waits for the last of a burst. User-interface thread only.

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/src/base/single_flight.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

class ManichinoSnapshotScheduler {
 public:
  using Snapshot = std::function<QCoro::Task<>()>;

  static constexpr std::chrono::milliseconds kDefaultDelay{400};

  ManichinoSnapshotScheduler(TimerService& timers, Snapshot snapshot);
  ManichinoSnapshotScheduler(const ManichinoSnapshotScheduler&) = delete;
  ManichinoSnapshotScheduler& operator=(const ManichinoSnapshotScheduler&) = delete;
  // Stops the scheduler; a snapshot that is running finishes on its own.
  ~ManichinoSnapshotScheduler();

  // A snapshot once `delay` has passed without another ask.
  void schedule(std::chrono::milliseconds delay = kDefaultDelay);
  // A snapshot now; completes when the snapshot loop that includes it has ended (at once
  // after dispose).
  QCoro::Task<> flush();
  // Nothing runs after this but the snapshot already running.
  void dispose();

  bool running() const { return state_->flight.running(); }

 private:
  struct State {
    Snapshot snapshot;
    bool pending = false;
    bool disposed = false;
    SingleFlight<bool> flight;
  };
  static QCoro::Task<bool> run(std::shared_ptr<State> state);

  TimerService& timers_;
  std::shared_ptr<State> state_;
  TimerHandle timer_;
};

}  // namespace orv::ui
