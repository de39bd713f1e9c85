#pragma once

// Observable objects: a listener list that may be changed while it is being notified.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orv {

class ChangeNotifier {
 public:
  using Listener = std::function<void()>;
  using ListenerId = std::uint64_t;

  ChangeNotifier() = default;
  virtual ~ChangeNotifier() = default;
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;

  // Returns an id for removeListener. Adding after dispose() is ignored (returns 0).
  ListenerId addListener(Listener listener);
  void removeListener(ListenerId id);
  bool hasListeners() const;

  // Calls every listener registered when the call starts and not removed since.
  void notifyListeners();

  // Drops every listener; later notifications do nothing.
  void dispose();
  bool isDisposed() const { return disposed_; }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
  bool disposed_ = false;
};

// A notifier holding one value; notifies when a different value is set.
template <typename T>
class ValueNotifier : public ChangeNotifier {
 public:
  explicit ValueNotifier(T initial = T{}) : value_(std::move(initial)) {}

  const T& value() const { return value_; }
  void setValue(T next) {
    if (next == value_) return;
    value_ = std::move(next);
    notifyListeners();
  }

 private:
  T value_;
};

// Removes its listener when destroyed: for owners that may die before the notifier.
class ListenerSubscription {
 public:
  ListenerSubscription() = default;
  ListenerSubscription(ChangeNotifier& notifier, ChangeNotifier::Listener listener);
  ~ListenerSubscription() { reset(); }
  ListenerSubscription(ListenerSubscription&& other) noexcept;
  ListenerSubscription& operator=(ListenerSubscription&& other) noexcept;
  ListenerSubscription(const ListenerSubscription&) = delete;
  ListenerSubscription& operator=(const ListenerSubscription&) = delete;

  void reset();

 private:
  ChangeNotifier* notifier_ = nullptr;
  ChangeNotifier::ListenerId id_ = 0;
};

// Notifies whenever one of its sources notifies; keeps its sources alive and stops
// listening to them when destroyed. Sources that are none are left out.
class MergedChangeNotifier : public ChangeNotifier {
 public:
  explicit MergedChangeNotifier(std::vector<std::shared_ptr<ChangeNotifier>> sources);
  const std::vector<std::shared_ptr<ChangeNotifier>>& sources() const { return sources_; }

 private:
  std::vector<std::shared_ptr<ChangeNotifier>> sources_;
  std::vector<ListenerSubscription> subscriptions_;
};

}  // namespace orv
