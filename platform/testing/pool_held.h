#pragma once

// Keeps every thread of the shared pool waiting while it lives, so work started meanwhile
// cannot end before the test has made its change, however loaded or quiet the machine is.

#include <QSemaphore>
#include <QThreadPool>
#include <memory>

namespace orv::testing {

class PoolHeld {
 public:
  PoolHeld() : count_(QThreadPool::globalInstance()->maxThreadCount()) {
    for (int i = 0; i < count_; ++i) {
      QThreadPool::globalInstance()->start([gates = gates_] {
        gates->started.release();
        gates->release.acquire();
      });
    }
    gates_->started.acquire(count_);
  }
  ~PoolHeld() { release(); }
  PoolHeld(const PoolHeld&) = delete;
  PoolHeld& operator=(const PoolHeld&) = delete;

  // Lets the pool's threads go before the holder ends.
  void release() {
    if (released_) return;
    released_ = true;
    gates_->release.release(count_);
  }

 private:
  struct Gates {
    QSemaphore started, release;
  };
  int count_;
  bool released_ = false;
  std::shared_ptr<Gates> gates_ = std::make_shared<Gates>();
};

}  // namespace orv::testing
