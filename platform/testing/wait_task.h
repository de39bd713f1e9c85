#pragma once

// Runs a task to its end in a nested event loop and hands back its result or rethrows its
// exception (QCoro::waitFor never returns when the task throws).

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace orv::testing {

template <typename T>
T waitTask(QCoro::Task<T> task) {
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

}  // namespace orv::testing
