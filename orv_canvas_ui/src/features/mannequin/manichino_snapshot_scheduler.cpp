#include "orv_canvas_ui/src/features/mannequin/manichino_snapshot_scheduler.h"

#include <exception>

#include "platform/src/base/logger.h"

namespace orv::ui {

ManichinoSnapshotScheduler::ManichinoSnapshotScheduler(TimerService& timers, Snapshot snapshot)
    : timers_(timers), state_(std::make_shared<State>()) {
  state_->snapshot = std::move(snapshot);
}

ManichinoSnapshotScheduler::~ManichinoSnapshotScheduler() {
  dispose();
}

void ManichinoSnapshotScheduler::schedule(std::chrono::milliseconds delay) {
  if (state_->disposed) return;
  timer_ = timers_.oneShot(std::chrono::duration_cast<std::chrono::microseconds>(delay).count(), [this] {
    timer_ = TimerHandle();
    (void)flush();
  });
}

QCoro::Task<> ManichinoSnapshotScheduler::flush() {
  if (state_->disposed) co_return;
  timer_.cancel();
  const std::shared_ptr<State> state = state_;
  state->pending = true;
  // Named: a temporary made inside a co_await expression is destroyed twice by g++ 12.
  auto joined = state->flight.run([state] { return run(state); });
  co_await std::move(joined);
}

void ManichinoSnapshotScheduler::dispose() {
  state_->disposed = true;
  timer_.cancel();
}

QCoro::Task<bool> ManichinoSnapshotScheduler::run(std::shared_ptr<State> state) {
  while (state->pending) {
    state->pending = false;
    try {
      auto snapshot = state->snapshot();
      co_await std::move(snapshot);
    } catch (const std::exception& e) {
      Logger::instance().print(QStringLiteral("manichino_snapshot_fallito: ") + QString::fromUtf8(e.what()));
    } catch (...) {
      Logger::instance().print(QStringLiteral("manichino_snapshot_fallito: errore sconosciuto"));
    }
  }
  co_return true;
}

}  // namespace orv::ui
