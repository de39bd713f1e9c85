#pragma once

// Asynchronous code is written one way: coroutines returning QCoro::Task<T>, awaiting
// worker results, replies and timer delays on the user-interface thread.
//
//   QCoro::Task<> Screen::load(QByteArray bytes) {
//     const orv::AliveToken alive = alive_.token();   // alive_ is the screen's AliveFlag
//     auto decode = [bytes] { return decodeImage(bytes); };
//     QImage image = co_await orv::runOnWorker(std::move(decode));
//     if (!alive.isAlive()) co_return;                 // after every co_await
//     show(image);
//   }
//
// Inside a coroutine, build a job that captures by value as a named local first, as
// above, never as a temporary in the co_await expression: g++ 12 destroys a closure (or
// any brace-initialised temporary) made inside a co_await expression twice, which frees
// captured buffers twice. Captures by reference only are harmless either way.
//
// A QCoro task starts at once and runs on when its Task object is dropped, so nothing
// cancels it: whatever it may touch after a co_await must be checked through a token.
// An exception a dropped task throws is lost: a task or future nobody waits for is handed
// to startUnawaited, which logs how it failed.

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QPromise>
#include <QtConcurrent>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <type_traits>
#include <utility>

#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/frame_scheduler.h"

namespace orv {

// Runs `fn` on the shared worker pool and resumes the awaiting coroutine on its own
// thread (the user-interface thread) with the result. `fn` must be a pure function of
// data it owns (captured copies): it must not touch the user interface or shared state.
// An exception thrown by `fn` is rethrown to the awaiting coroutine as it was thrown.
// Any result type works, move-only ones too: the result is moved, never copied, from
// the worker to the caller.
template <typename Fn>
QCoro::Task<std::invoke_result_t<std::decay_t<Fn>&>> runOnWorker(Fn fn) {
  using R = std::invoke_result_t<std::decay_t<Fn>&>;
  // The worker fills the outcome and the future only says when; the exception crosses
  // the thread as a pointer, so the caller gets the exact object (Qt's own transport
  // wraps or slices what is not a QException).
  struct Outcome {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
  };
  auto outcome = std::make_shared<Outcome>();
  // Named, not made inside the co_await expression (see the note at the top).
  auto work = [fn = std::move(fn), outcome]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
      } else {
        outcome->value.emplace(fn());
      }
    } catch (...) {
      outcome->error = std::current_exception();
    }
  };
  QFuture<void> done = QtConcurrent::run(std::move(work));
  co_await done;
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<R>) co_return std::move(*outcome->value);
}

// Awaitable pause on a timer service: `co_await orv::delay(timers, 4'000'000);`. On a
// ManualTimerService the coroutine resumes inside advance(), when the time is due.
class [[nodiscard]] DelayAwaiter {
 public:
  DelayAwaiter(TimerService& timers, std::int64_t micros) : timers_(timers), micros_(micros) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    timer_ = timers_.oneShot(micros_, [waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}

 private:
  TimerService& timers_;
  std::int64_t micros_;
  TimerHandle timer_;
};

inline DelayAwaiter delay(TimerService& timers, std::int64_t micros) {
  return DelayAwaiter(timers, micros);
}

// Awaitable end of the next frame (after its post-frame callbacks registered before the
// wait; a frame is requested). With a timer service and a time-out it also resumes when
// the time-out passes first; the result says whether a frame ended.
class [[nodiscard]] EndOfFrameAwaiter {
 public:
  EndOfFrameAwaiter(FrameScheduler& frames, TimerService* timers, std::int64_t timeoutMicros)
      : frames_(frames), timers_(timers), timeoutMicros_(timeoutMicros), wait_(std::make_shared<Wait>()) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    wait_->waiting = waiting;
    frames_.addPostFrameCallback([wait = wait_] { wait->finish(true); });
    if (timers_) timeout_ = timers_->oneShot(timeoutMicros_, [wait = wait_] { wait->finish(false); });
  }
  bool await_resume() {
    timeout_.cancel();
    return wait_->frameEnded;
  }

 private:
  // Shared with both callbacks: whichever comes first resumes, the other does nothing.
  struct Wait {
    std::coroutine_handle<> waiting;
    bool finished = false;
    bool frameEnded = false;
    void finish(bool byFrame) {
      if (finished) return;
      finished = true;
      frameEnded = byFrame;
      waiting.resume();
    }
  };

  FrameScheduler& frames_;
  TimerService* timers_;
  std::int64_t timeoutMicros_;
  std::shared_ptr<Wait> wait_;
  TimerHandle timeout_;
};

inline EndOfFrameAwaiter endOfFrame(FrameScheduler& frames) {
  return EndOfFrameAwaiter(frames, nullptr, 0);
}
inline EndOfFrameAwaiter endOfFrame(FrameScheduler& frames, TimerService& timers,
                                    std::int64_t timeoutMicros) {
  return EndOfFrameAwaiter(frames, &timers, timeoutMicros);
}

namespace detail {
template <typename T, typename After>
QCoro::Task<> forwardAfter(QFuture<T> source, After after, std::shared_ptr<QPromise<T>> out) {
  // Waited for as a future without a result: QCoro's typed wait reads one, which a
  // cancelled future does not hold.
  QFuture<void> finished(source);
  try {
    co_await qCoro(finished).waitForFinished();
  } catch (...) {
    // The wait rethrows what the work threw; it is read from the source below.
  }
  std::optional<T> value;
  std::exception_ptr error;
  try {
    if (source.resultCount() > 0) {
      value.emplace(source.result());
    } else {
      source.waitForFinished();  // rethrows what the work threw
    }
  } catch (...) {
    error = std::current_exception();
  }
  try {
    QCoro::Task<void> running = after(value);
    co_await std::move(running);
  } catch (...) {
    // `after` reports its own failures; the source's outcome is forwarded as it was.
  }
  if (value) {
    out->addResult(std::move(*value));
  } else if (error) {
    out->setException(error);
  } else {
    out->future().cancel();
  }
  out->finish();
}
}  // namespace detail

// The source's outcome once `after(result or none)` has been awaited: a result, the
// exception the source threw, or a cancellation, as the source ended. `after` is a
// callable taking std::optional<T> and answering QCoro::Task<void>.
template <typename T, typename After>
QFuture<T> thenAwait(QFuture<T> source, After after) {
  auto out = std::make_shared<QPromise<T>>();
  out->start();
  QFuture<T> answer = out->future();
  detail::forwardAfter(std::move(source), std::move(after), std::move(out));
  return answer;
}

namespace detail {
// "task started at <file>:<line>", the place a log line of an unawaited task names.
QString startedAt(const std::source_location& where);

template <typename T>
QCoro::Task<> logFailure(QCoro::Task<T> task, QString area, std::source_location where) {
  try {
    co_await std::move(task);
  } catch (...) {
    logCaught(area, startedAt(where));
  }
}

template <typename T>
QCoro::Task<> logFailure(QFuture<T> future, QString area, std::source_location where) {
  // Waited for without a result: a cancelled future holds none, and is no failure. The wait
  // rethrows what the work threw.
  QFuture<void> finished(future);
  try {
    co_await qCoro(finished).waitForFinished();
  } catch (...) {
    logCaught(area, startedAt(where));
  }
}
}  // namespace detail

// Lets a task (or a worker's future) run on without waiting for it, where nothing needs its
// result, yet keeps its failure: an exception it ends with is written to the throttled
// logger as "<area>task started at <file>:<line>: <what the exception says>". `area` is the
// log prefix of the caller's area ("ZR Design: ").
template <typename T>
void startUnawaited(QStringView area, QCoro::Task<T> task,
                    std::source_location where = std::source_location::current()) {
  detail::logFailure(std::move(task), area.toString(), where);
}
template <typename T>
void startUnawaited(QStringView area, QFuture<T> future,
                    std::source_location where = std::source_location::current()) {
  detail::logFailure(std::move(future), area.toString(), where);
}

// Runs a task to its end in a nested event loop and hands back its result or rethrows its
// exception. For the few places that must block (the program's start, tests):
// QCoro::waitFor alone never returns when the task throws.
template <typename T>
T waitForTask(QCoro::Task<T> task) {
  std::exception_ptr error;
  if constexpr (std::is_void_v<T>) {
    auto run = [&]() -> QCoro::Task<> {
      try {
        co_await std::move(task);
      } catch (...) {
        error = std::current_exception();
      }
    };
    QCoro::waitFor(run());
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<T> result;
    auto run = [&]() -> QCoro::Task<> {
      try {
        result.emplace(co_await std::move(task));
      } catch (...) {
        error = std::current_exception();
      }
    };
    QCoro::waitFor(run());
    if (error) std::rethrow_exception(error);
    return std::move(*result);
  }
}

}  // namespace orv
