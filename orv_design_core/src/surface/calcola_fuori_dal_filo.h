#pragma once

// Runs a pure function off the user-interface thread: the argument and the result are
// copied across, and an exception raised by the function fails the caller's wait.

#include <type_traits>
#include <utility>

#include "platform/src/async.h"

namespace orv {

template <typename Arg, typename Fn>
auto calcolaFuoriDalFilo(Arg argument, Fn fn) -> QCoro::Task<std::invoke_result_t<Fn, Arg>> {
  // Named, not made inside the co_await expression: see the note in platform/src/async.h.
  auto job = [argument = std::move(argument), fn = std::move(fn)]() mutable {
    return fn(std::move(argument));
  };
  co_return co_await runOnWorker(std::move(job));
}

}  // namespace orv
