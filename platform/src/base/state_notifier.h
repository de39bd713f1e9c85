#pragma once

// A notifier holding one immutable state record that is replaced, never edited: the
// unit of shared state screens watch through the provider container.

#include <concepts>
#include <memory>
#include <utility>

#include "platform/src/base/change_notifier.h"

namespace orv {

// Held by shared pointer (as the provider container does) it stays alive while it
// notifies, even if a listener drops the last other owner.
template <typename S>
class StateNotifier : public ChangeNotifier, public std::enable_shared_from_this<StateNotifier<S>> {
 public:
  using State = S;

  explicit StateNotifier(S initial) : state_(std::move(initial)) {}

  const S& state() const { return state_; }

  // Replaces the state and tells the listeners when updateShouldNotify says so. A
  // disposed notifier keeps its last state and ignores this.
  void setState(S next) {
    if (isDisposed()) return;
    const S previous = std::exchange(state_, std::move(next));
    if (!updateShouldNotify(previous, state_)) return;
    const auto keepAlive = this->weak_from_this().lock();
    notifyListeners();
  }

 protected:
  // By default listeners hear of a state that differs from the previous one (every
  // replacement, for states that cannot be compared).
  virtual bool updateShouldNotify(const S& previous, const S& next) const {
    if constexpr (std::equality_comparable<S>) {
      return !(previous == next);
    } else {
      return true;
    }
  }

 private:
  S state_;
};

}  // namespace orv
