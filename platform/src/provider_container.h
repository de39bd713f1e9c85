#pragma once

// The application's shared state: providers defined once (namespace-scope constants),
// whose values one ProviderContainer creates on first use and keeps until invalidated.
//
//   // Definitions live as long as the program; identity is the definition object.
//   const orv::NotifierProvider<CounterNotifier> counterProvider(
//       [](orv::ProviderRef&) { return std::make_shared<CounterNotifier>(0); });
//   const orv::Provider<QString> labelProvider(
//       [](orv::ProviderRef& ref) { return QString::number(ref.watch(counterProvider)); });
//
//   orv::ProviderContainer container({labelProvider.overrideWithValue("test")});
//   container.read(counterProvider);                 // the state: const int&
//   container.notifier(counterProvider)->setState(1);
//   auto sub = container.watch(labelProvider, [](const QString& s) { ... });
//
// - `Provider<T>` holds a value made by its create function; `NotifierProvider<N>` holds
//   a notifier N (a StateNotifier<S>) and reads as its state.
// - A create function gets a ProviderRef: `ref.read` reads another provider, `ref.watch`
//   reads it and makes this provider depend on it, `ref.onDispose` registers clean-up.
// - A provider depends on what it watched: when that changes (a notifier's new state, or
//   its invalidation) this provider's value is dropped too, and recreated at once when
//   someone watches it (its watchers then hear of the new value), else on the next read.
// - `invalidate` drops a value the same way; `dispose` (or destruction) drops every
//   value. Dependents are dropped before what they were made from; a notifier is
//   disposed after its provider's onDispose callbacks.
// - Overrides, given at construction, replace a provider's create function or value
//   (tests, host configuration).
// - A create function that reads its own provider, directly or not, throws
//   std::logic_error; one that throws leaves nothing behind, and the next read retries.
// - Values are references into the container: valid until their provider is
//   invalidated or the container disposed. Copy what must live longer.
// User-interface thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/state_notifier.h"

namespace orv {

class ProviderContainer;
class ProviderRef;

namespace detail {
struct ProviderNode;
// What a create function made, type-erased: the value, and its notifier if it has one.
struct CreatedValue {
  std::shared_ptr<void> value;
  ChangeNotifier* notifier = nullptr;
};
using ErasedCreate = std::function<CreatedValue(ProviderRef&)>;
}  // namespace detail

// A replacement for one provider's create function, for one container.
struct ProviderOverride {
  std::uint64_t providerSerial;
  detail::ErasedCreate create;
};

// Identity of a provider definition: a serial unique in the process.
class ProviderBase {
 public:
  ProviderBase(const ProviderBase&) = delete;
  ProviderBase& operator=(const ProviderBase&) = delete;
  std::uint64_t serial() const { return serial_; }

 protected:
  explicit ProviderBase(detail::ErasedCreate create);
  ~ProviderBase() = default;

 private:
  friend class ProviderContainer;
  std::uint64_t serial_;
  detail::ErasedCreate create_;
};

template <typename T>
class Provider final : public ProviderBase {
 public:
  using Value = T;
  using Create = std::function<T(ProviderRef&)>;

  explicit Provider(Create create) : ProviderBase(erase(std::move(create))) {}

  ProviderOverride overrideWithValue(T value) const {
    return {serial(), [value = std::move(value)](ProviderRef&) {
              return detail::CreatedValue{std::make_shared<T>(value)};
            }};
  }
  ProviderOverride overrideWith(Create create) const { return {serial(), erase(std::move(create))}; }

 private:
  static detail::ErasedCreate erase(Create create) {
    return [create = std::move(create)](ProviderRef& ref) {
      return detail::CreatedValue{std::make_shared<T>(create(ref))};
    };
  }
};

// N derives from StateNotifier<N::State>.
template <typename N>
class NotifierProvider final : public ProviderBase {
 public:
  using Notifier = N;
  using State = typename N::State;
  using Create = std::function<std::shared_ptr<N>(ProviderRef&)>;

  explicit NotifierProvider(Create create) : ProviderBase(erase(std::move(create))) {}

  ProviderOverride overrideWith(Create create) const { return {serial(), erase(std::move(create))}; }

 private:
  static detail::ErasedCreate erase(Create create) {
    return [create = std::move(create)](ProviderRef& ref) {
      std::shared_ptr<N> notifier = create(ref);
      if (!notifier) throw std::logic_error("a notifier provider created no notifier");
      ChangeNotifier* listenable = notifier.get();
      return detail::CreatedValue{std::move(notifier), listenable};
    };
  }
};

// Ends a watch when destroyed or reset; safe to outlive the container.
class [[nodiscard]] ProviderSubscription {
 public:
  ProviderSubscription() = default;
  ~ProviderSubscription() { reset(); }
  ProviderSubscription(ProviderSubscription&& other) noexcept;
  ProviderSubscription& operator=(ProviderSubscription&& other) noexcept;
  ProviderSubscription(const ProviderSubscription&) = delete;
  ProviderSubscription& operator=(const ProviderSubscription&) = delete;

  void reset();

 private:
  friend class ProviderContainer;
  ProviderSubscription(AliveToken container, ChangeNotifier* watchers, ChangeNotifier::ListenerId id)
      : container_(std::move(container)), watchers_(watchers), id_(id) {}
  AliveToken container_;
  ChangeNotifier* watchers_ = nullptr;
  ChangeNotifier::ListenerId id_ = 0;
};

class ProviderContainer {
 public:
  explicit ProviderContainer(std::vector<ProviderOverride> overrides = {});
  ~ProviderContainer();
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;

  template <typename T>
  const T& read(const Provider<T>& provider) {
    return *static_cast<const T*>(valueOf(provider));
  }
  template <typename N>
  const typename N::State& read(const NotifierProvider<N>& provider) {
    return notifierOf(provider)->state();
  }
  template <typename N>
  std::shared_ptr<N> notifier(const NotifierProvider<N>& provider) {
    return notifierOf(provider);
  }

  // Calls back with the new value each time it changes; not for the current value.
  template <typename T>
  ProviderSubscription watch(const Provider<T>& provider,
                             std::type_identity_t<std::function<void(const T&)>> onChange) {
    return subscribe(provider, [onChange = std::move(onChange)](const void* value) {
      onChange(*static_cast<const T*>(value));
    });
  }
  template <typename N>
  ProviderSubscription watch(const NotifierProvider<N>& provider,
                             std::function<void(const typename N::State&)> onChange) {
    return subscribe(provider, [onChange = std::move(onChange)](const void* value) {
      onChange(static_cast<const N*>(value)->state());
    });
  }

  void invalidate(const ProviderBase& provider);
  // Whether the provider currently holds a value.
  bool exists(const ProviderBase& provider) const;

  void dispose();
  bool isDisposed() const { return disposed_; }

 private:
  friend class ProviderRef;
  using Node = detail::ProviderNode;

  template <typename N>
  std::shared_ptr<N> notifierOf(const NotifierProvider<N>& provider) {
    return std::static_pointer_cast<N>(valueHolder(provider));
  }
  const void* valueOf(const ProviderBase& provider) { return valueHolder(provider).get(); }
  const std::shared_ptr<void>& valueHolder(const ProviderBase& provider);
  ProviderSubscription subscribe(const ProviderBase& provider, std::function<void(const void*)> onChange);

  Node& nodeFor(const ProviderBase& provider);
  void ensureCreated(Node& node);
  void addDependency(Node& dependent, Node& dependency);
  void disposeValue(Node& node);
  void invalidateNode(Node& node, std::vector<Node*>& refresh);
  void stateChanged(Node& node);
  void refreshWatched(const std::vector<Node*>& refresh);
  void throwIfDisposed() const;

  std::unordered_map<std::uint64_t, detail::ErasedCreate> overrides_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Node>> nodes_;
  std::vector<Node*> createdOrder_;
  bool disposed_ = false;
  AliveFlag alive_;
};

// A create function's access to the container, on behalf of the provider it creates.
// Copyable; a copy kept by a notifier stays usable for reads while the value lives.
class ProviderRef {
 public:
  template <typename P>
  decltype(auto) read(const P& provider) const {
    return container_->read(provider);
  }
  template <typename N>
  std::shared_ptr<N> notifier(const NotifierProvider<N>& provider) const {
    return container_->notifier(provider);
  }
  // Reads and makes the provider being created depend on `provider`.
  template <typename P>
  decltype(auto) watch(const P& provider) const {
    dependOn(provider);
    return container_->read(provider);
  }
  // Runs when this provider's value is dropped (invalidated or disposed), newest first.
  void onDispose(std::function<void()> callback) const;

  ProviderContainer& container() const { return *container_; }

 private:
  friend class ProviderContainer;
  ProviderRef(ProviderContainer& container, detail::ProviderNode& node, std::uint64_t generation)
      : container_(&container), node_(&node), generation_(generation) {}
  void dependOn(const ProviderBase& provider) const;
  bool isCurrent() const;

  ProviderContainer* container_;
  detail::ProviderNode* node_;
  std::uint64_t generation_;
};

}  // namespace orv
