#pragma once

// One run of some work at a time, shared by every caller that asks while it runs: the
// first call starts the work, later calls join it, and all of them get its result or the
// exception it threw. Once the work has ended, the next call starts it again.
//
//   SingleFlight<Report> giro_;
//   QCoro::Task<Report> Engine::sincronizza() {
//     auto start = [this] { return _giro(); };
//     co_return co_await giro_.run(start);
//   }
//
// Runs on the user-interface thread. The work may outlive the object (a dropped engine's
// run finishes on its own); the callers that joined it are still answered.

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

template <typename T>
class SingleFlight {
 public:
  SingleFlight() = default;
  SingleFlight(const SingleFlight&) = delete;
  SingleFlight& operator=(const SingleFlight&) = delete;

  bool running() const { return static_cast<bool>(flight_); }

  // `start` is called only when no run is in flight.
  QCoro::Task<T> run(std::function<QCoro::Task<T>()> start) {
    std::shared_ptr<Flight> flight = flight_;
    if (!flight) {
      flight = std::make_shared<Flight>();
      flight_ = flight;
      drive(flight, std::move(start), flight_.weak());
    }
    // Named: a temporary made inside a co_await expression is destroyed twice by g++ 12.
    Join join{flight};
    co_await join;
    if (flight->error) std::rethrow_exception(flight->error);
    co_return *flight->value;
  }

 private:
  struct Flight {
    bool ended = false;
    std::optional<T> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiting;
  };
  struct Join {
    std::shared_ptr<Flight> flight;
    bool await_ready() const noexcept { return flight->ended; }
    void await_suspend(std::coroutine_handle<> handle) { flight->waiting.push_back(handle); }
    void await_resume() const noexcept {}
  };
  // The holder of the flight in progress, which the driving coroutine clears when the
  // work ends unless the object is gone by then.
  struct Slot {
    std::shared_ptr<Flight> flight;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  };
  struct SlotRef {
    std::weak_ptr<bool> alive;
    Slot* slot;
    void clearIf(const std::shared_ptr<Flight>& flight) const {
      if (!alive.expired() && slot->flight == flight) slot->flight.reset();
    }
  };
  class Holder {
   public:
    explicit operator bool() const { return static_cast<bool>(slot_.flight); }
    operator std::shared_ptr<Flight>() const { return slot_.flight; }
    Holder& operator=(std::shared_ptr<Flight> flight) {
      slot_.flight = std::move(flight);
      return *this;
    }
    SlotRef weak() { return {slot_.alive, &slot_}; }

   private:
    Slot slot_;
  };

  static QCoro::Task<> drive(std::shared_ptr<Flight> flight, std::function<QCoro::Task<T>()> start,
                             SlotRef slot) {
    try {
      QCoro::Task<T> work = start();
      flight->value.emplace(co_await std::move(work));
    } catch (...) {
      flight->error = std::current_exception();
    }
    slot.clearIf(flight);
    flight->ended = true;
    // Resuming may start the next run and join it: take the list first.
    std::vector<std::coroutine_handle<>> waiting = std::move(flight->waiting);
    for (std::coroutine_handle<> handle : waiting) handle.resume();
  }

  Holder flight_;
};

}  // namespace orv
