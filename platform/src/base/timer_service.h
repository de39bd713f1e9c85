#pragma once

// Time and timers: one injectable clock (microseconds since the epoch) and one timer
// interface, so code that waits (autosave after the last edit, repeats while a pointer
// is held) runs in tests on a hand-driven clock instead of real time.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orv {

// Reads the time as microseconds since the Unix epoch.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMicros() const = 0;
};

// The system's wall clock.
class SystemClock final : public Clock {
 public:
  std::int64_t nowMicros() const override;
};

// A clock that moves only when told to; for tests.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t startMicros = 0) : now_(startMicros) {}
  std::int64_t nowMicros() const override { return now_; }
  void setNowMicros(std::int64_t micros) { now_ = micros; }
  void advance(std::int64_t micros) { now_ += micros; }

 private:
  std::int64_t now_;
};

namespace detail {
// Shared between a handle and the service that will fire it. The handle owns it; the
// service only looks at it through a weak reference, so a dropped handle never fires.
struct TimerSlot {
  std::function<void()> callback;
  bool active = true;
  bool periodic = false;
  // What the service keeps alive for this timer (a Qt timer, say); released on cancel.
  std::shared_ptr<void> backend;
};
}  // namespace detail

// A running timer. Cancelling it, or destroying the handle, means the callback never
// runs again; a handle may be cancelled or replaced from inside its own callback.
class [[nodiscard]] TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<detail::TimerSlot> slot) : slot_(std::move(slot)) {}
  ~TimerHandle() { cancel(); }
  TimerHandle(TimerHandle&&) noexcept = default;
  TimerHandle& operator=(TimerHandle&& other) noexcept;
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;

  void cancel();
  // True until a one-shot timer has fired or any timer is cancelled.
  bool isActive() const { return slot_ && slot_->active; }

 private:
  std::shared_ptr<detail::TimerSlot> slot_;
};

// Starts timers on the user-interface thread; callbacks run there too. Negative delays
// count as zero; a periodic timer's period is at least one microsecond.
class TimerService {
 public:
  using Callback = std::function<void()>;

  virtual ~TimerService() = default;

  virtual const Clock& clock() const = 0;
  std::int64_t nowMicros() const { return clock().nowMicros(); }

  // Runs the callback once, `delayMicros` from now.
  TimerHandle oneShot(std::int64_t delayMicros, Callback callback);
  // Runs the callback every `periodMicros`, the first time one period from now.
  TimerHandle periodic(std::int64_t periodMicros, Callback callback);

 protected:
  // Arms the slot; the service must fire it only while the slot is alive and active.
  virtual void arm(const std::shared_ptr<detail::TimerSlot>& slot, std::int64_t delayMicros) = 0;

  // Runs a due slot's callback once, keeping the slot alive while it runs.
  static void fire(const std::shared_ptr<detail::TimerSlot>& slot);
};

// Timers that fire only when a test advances the time.
class ManualTimerService final : public TimerService {
 public:
  explicit ManualTimerService(std::int64_t startMicros = 0) : clock_(startMicros) {}

  const Clock& clock() const override { return clock_; }

  // Moves the clock forward by `micros`, firing every timer that falls due on the way in
  // time order (equal times in the order they were armed). Timers armed by callbacks
  // during the advance fire in it too when they fall due before its end. Each callback
  // sees the clock at its own due time.
  void advance(std::int64_t micros);
  // Fires what is due at the current time without moving the clock.
  void flush() { advance(0); }

  // Timers still waiting to fire.
  int pendingCount() const;

 private:
  struct Entry {
    std::int64_t dueMicros;
    std::uint64_t order;
    std::int64_t periodMicros;
    std::weak_ptr<detail::TimerSlot> slot;
  };

  void arm(const std::shared_ptr<detail::TimerSlot>& slot, std::int64_t delayMicros) override;
  void dropDead();

  ManualClock clock_;
  std::vector<Entry> entries_;
  std::uint64_t nextOrder_ = 0;
};

// Timers over QTimer (precise, millisecond resolution, rounded up) on the system clock.
class QtTimerService final : public TimerService {
 public:
  const Clock& clock() const override { return clock_; }

 private:
  void arm(const std::shared_ptr<detail::TimerSlot>& slot, std::int64_t delayMicros) override;

  SystemClock clock_;
};

}  // namespace orv
