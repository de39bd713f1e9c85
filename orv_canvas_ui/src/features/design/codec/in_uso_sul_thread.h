#pragma once

// A value a decode lends to the calls it makes on its own thread: while one of these lives,
// corrente() answers its value on that thread, and the value lent before once it ends.

namespace orv::ui {

template <typename T>
class InUsoSulThread {
 public:
  explicit InUsoSulThread(const T& value) : before_(current_) { current_ = &value; }
  ~InUsoSulThread() { current_ = before_; }
  InUsoSulThread(const InUsoSulThread&) = delete;
  InUsoSulThread& operator=(const InUsoSulThread&) = delete;

  // The value in use on this thread, if any.
  static const T* corrente() { return current_; }

 private:
  static inline thread_local const T* current_ = nullptr;
  const T* before_;
};

}  // namespace orv::ui
