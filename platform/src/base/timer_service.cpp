#include "platform/src/base/timer_service.h"

#include "platform/src/base/guarded_call.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>

namespace orv {

std::int64_t SystemClock::nowMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
  if (this != &other) {
    cancel();
    slot_ = std::move(other.slot_);
  }
  return *this;
}

void TimerHandle::cancel() {
  if (!slot_) return;
  // Moved out first: releasing the backend may run code that touches this handle.
  const std::shared_ptr<detail::TimerSlot> slot = std::move(slot_);
  slot->active = false;
  slot->backend.reset();
}

TimerHandle TimerService::oneShot(std::int64_t delayMicros, Callback callback) {
  auto slot = std::make_shared<detail::TimerSlot>();
  slot->callback = std::move(callback);
  arm(slot, std::max<std::int64_t>(0, delayMicros));
  return TimerHandle(std::move(slot));
}

TimerHandle TimerService::periodic(std::int64_t periodMicros, Callback callback) {
  auto slot = std::make_shared<detail::TimerSlot>();
  slot->callback = std::move(callback);
  slot->periodic = true;
  arm(slot, std::max<std::int64_t>(1, periodMicros));
  return TimerHandle(std::move(slot));
}

void TimerService::fire(const std::shared_ptr<detail::TimerSlot>& slot) {
  if (!slot || !slot->active) return;
  const std::shared_ptr<detail::TimerSlot> keep = slot;
  if (!keep->periodic) {
    keep->active = false;
    keep->backend.reset();
  }
  // A copy, so the callback may replace or drop its own handle while it runs.
  const Callback callback = keep->callback;
  runGuarded(u"[timers] ", callback);
}

// ---- ManualTimerService

void ManualTimerService::arm(const std::shared_ptr<detail::TimerSlot>& slot, std::int64_t delayMicros) {
  const std::int64_t period = slot->periodic ? delayMicros : 0;
  entries_.push_back({clock_.nowMicros() + delayMicros, nextOrder_++, period, slot});
}

void ManualTimerService::dropDead() {
  std::erase_if(entries_, [](const Entry& e) {
    const auto slot = e.slot.lock();
    return !slot || !slot->active;
  });
}

void ManualTimerService::advance(std::int64_t micros) {
  const std::int64_t end = clock_.nowMicros() + std::max<std::int64_t>(0, micros);
  for (;;) {
    dropDead();
    const auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.dueMicros != b.dueMicros ? a.dueMicros < b.dueMicros : a.order < b.order;
    });
    if (next == entries_.end() || next->dueMicros > end) break;
    const std::shared_ptr<detail::TimerSlot> slot = next->slot.lock();
    clock_.setNowMicros(std::max(clock_.nowMicros(), next->dueMicros));
    if (slot->periodic) {
      // Re-armed before the callback so a periodic timer keeps its place behind timers
      // the callback starts for the same instant.
      next->dueMicros += next->periodMicros;
      next->order = nextOrder_++;
    } else {
      entries_.erase(next);
    }
    fire(slot);
  }
  // A callback may have advanced further itself; time never runs backwards.
  clock_.setNowMicros(std::max(clock_.nowMicros(), end));
}

int ManualTimerService::pendingCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    const auto slot = e.slot.lock();
    return slot && slot->active;
  }));
}

// ---- QtTimerService

void QtTimerService::arm(const std::shared_ptr<detail::TimerSlot>& slot, std::int64_t delayMicros) {
  constexpr std::int64_t maxMillis = std::numeric_limits<int>::max();
  const std::int64_t millis = std::min(maxMillis, (delayMicros + 999) / 1000);

  auto* timer = new QTimer;
  timer->setTimerType(Qt::PreciseTimer);
  timer->setSingleShot(!slot->periodic);
  timer->setInterval(static_cast<int>(millis));
  std::weak_ptr<detail::TimerSlot> weak = slot;
  QObject::connect(timer, &QTimer::timeout, timer, [weak] { fire(weak.lock()); });
  // The timer may be released from inside its own timeout, so it is stopped now and
  // deleted by the event loop.
  slot->backend = std::shared_ptr<QTimer>(timer, [](QTimer* t) {
    t->stop();
    t->deleteLater();
  });
  timer->start();
}

}  // namespace orv
