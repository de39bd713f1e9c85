#pragma once

// Runs a pure function off the user-interface thread: the argument and the result are
// copied across, and an exception raised by the function fails the caller's wait.

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <QtConcurrent/QtConcurrent>
#include <type_traits>
#include <utility>

namespace orv {

template <typename Arg, typename Fn>
auto calcolaFuoriDalFilo(Arg argument, Fn fn) -> QCoro::Task<std::invoke_result_t<Fn, Arg>> {
  using Result = std::invoke_result_t<Fn, Arg>;
  // Exceptions cross the thread as a pointer, so the caller sees the original error.
  struct Outcome {
    std::optional<Result> value;
    std::exception_ptr error;
  };
  Outcome outcome =
      co_await QtConcurrent::run([argument = std::move(argument), fn = std::move(fn)]() mutable {
        Outcome o;
        try {
          o.value.emplace(fn(std::move(argument)));
        } catch (...) {
          o.error = std::current_exception();
        }
        return o;
      });
  if (outcome.error) std::rethrow_exception(outcome.error);
  co_return std::move(*outcome.value);
}

}  // namespace orv
