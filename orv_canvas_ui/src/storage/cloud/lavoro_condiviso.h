#pragma once

// One piece of asynchronous work whose result several callers await: it starts once, and
// each caller gets its value or its exception (the same object type it threw).
//
//   QFuture<QString> lookup = avviaCondiviso<QString>([=] { return client->cartella(name); });
//   const QString id = co_await attendiCondiviso(lookup);

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <QFuture>
#include <QPromise>
#include <exception>
#include <functional>
#include <memory>

#include "platform/src/async.h"

namespace orv::ui {

template <typename T>
QFuture<T> avviaCondiviso(std::function<QCoro::Task<T>()> start) {
  auto promise = std::make_shared<QPromise<T>>();
  promise->start();
  QFuture<T> future = promise->future();
  startUnawaited(
      u"ZR Design: ",
      [](std::function<QCoro::Task<T>()> work, std::shared_ptr<QPromise<T>> done) -> QCoro::Task<> {
        std::exception_ptr failure;
        try {
          T value = co_await work();
          done->addResult(std::move(value));
        } catch (...) {
          failure = std::current_exception();
        }
        if (failure) done->setException(failure);
        done->finish();
      }(std::move(start), promise));
  return future;
}

// The shared result, or its exception thrown again.
template <typename T>
QCoro::Task<T> attendiCondiviso(QFuture<T> future) {
  if (!future.isFinished()) co_await future;
  co_return future.result();
}

}  // namespace orv::ui
