#pragma once

// A secure store whose writes and removals wait until the test lets them through, as the
// system's store keeps a start waiting on a new computer.

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <QHash>
#include <QPromise>
#include <QString>
#include <optional>

#include "platform/src/secure_store.h"

namespace zr::testing {

class HeldSecureStore final : public orv::SecureStore {
 public:
  HeldSecureStore() { gate_.start(); }
  QCoro::Task<std::optional<QString>> read(QString key) override {
    co_return values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt;
  }
  QCoro::Task<> write(QString key, QString value) override {
    co_await gate_.future();
    values.insert(key, value);
  }
  QCoro::Task<> remove(QString key) override {
    co_await gate_.future();
    values.remove(key);
  }
  void letThrough() { gate_.finish(); }

  QHash<QString, QString> values;

 private:
  QPromise<void> gate_;
};

}  // namespace zr::testing
