#pragma once

// Listens to one value notifier of the bridge, which a later publication may replace:
// following a new one stops listening to the old, and the listener goes with its owner.

#include <functional>
#include <memory>

#include "platform/src/base/change_notifier.h"

namespace orv::ui {

template <typename T>
class ValoreSeguito {
 public:
  ValoreSeguito() = default;
  ValoreSeguito(const ValoreSeguito&) = delete;
  ValoreSeguito& operator=(const ValoreSeguito&) = delete;
  ~ValoreSeguito() { lascia(); }

  // Nothing changes when it already follows this one.
  void segui(std::shared_ptr<ValueNotifier<T>> notifier, std::function<void()> onChange) {
    if (notifier == notifier_) return;
    lascia();
    notifier_ = std::move(notifier);
    if (notifier_) listener_ = notifier_->addListener(std::move(onChange));
  }
  const std::shared_ptr<ValueNotifier<T>>& notifier() const { return notifier_; }

 private:
  void lascia() {
    if (notifier_) notifier_->removeListener(listener_);
    notifier_.reset();
  }

  std::shared_ptr<ValueNotifier<T>> notifier_;
  ChangeNotifier::ListenerId listener_ = 0;
};

}  // namespace orv::ui
