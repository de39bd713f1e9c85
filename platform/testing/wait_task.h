#pragma once

// Runs a task to its end in a nested event loop and hands back its result or rethrows its
// exception (QCoro::waitFor never returns when the task throws).

#include <qcoro/qcorotask.h>

#include <utility>

#include "platform/src/async.h"

namespace orv::testing {

template <typename T>
T waitTask(QCoro::Task<T> task) {
  return waitForTask(std::move(task));
}

}  // namespace orv::testing
