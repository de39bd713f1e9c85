#include "platform/src/provider_container.h"

#include <algorithm>
#include <atomic>

#include "platform/src/base/guarded_call.h"

namespace orv {

namespace {
constexpr QStringView kArea = u"[providers] ";
std::atomic<std::uint64_t> nextProviderSerial{1};
}  // namespace

namespace detail {

// One provider's slot in one container. Slots live as long as the container, so the
// pointers between them stay valid; only the values come and go.
struct ProviderNode {
  ErasedCreate create;
  bool created = false;
  bool creating = false;
  // Bumped whenever the value is dropped, so refs of an earlier value know they are stale.
  std::uint64_t generation = 0;
  CreatedValue current;
  ChangeNotifier::ListenerId stateListener = 0;
  std::vector<std::function<void()>> disposers;
  std::vector<ProviderNode*> dependencies;
  std::vector<ProviderNode*> dependents;
  ChangeNotifier watchers;
};

}  // namespace detail

ProviderBase::ProviderBase(detail::ErasedCreate create)
    : serial_(nextProviderSerial++), create_(std::move(create)) {}

// ---- ProviderSubscription

ProviderSubscription::ProviderSubscription(ProviderSubscription&& other) noexcept
    : container_(std::move(other.container_)),
      watchers_(std::exchange(other.watchers_, nullptr)),
      id_(std::exchange(other.id_, 0)) {}

ProviderSubscription& ProviderSubscription::operator=(ProviderSubscription&& other) noexcept {
  if (this != &other) {
    reset();
    container_ = std::move(other.container_);
    watchers_ = std::exchange(other.watchers_, nullptr);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void ProviderSubscription::reset() {
  if (watchers_ && id_ && container_.isAlive()) watchers_->removeListener(id_);
  watchers_ = nullptr;
  id_ = 0;
  container_ = AliveToken();
}

// ---- ProviderRef

void ProviderRef::onDispose(std::function<void()> callback) const {
  if (isCurrent()) {
    node_->disposers.push_back(std::move(callback));
  } else {
    // The value this ref was made for is already gone.
    runGuarded(kArea, callback);
  }
}

bool ProviderRef::isCurrent() const {
  return !container_->isDisposed() && node_->generation == generation_ && (node_->created || node_->creating);
}

void ProviderRef::dependOn(const ProviderBase& provider) const {
  if (!isCurrent()) return;  // a stale ref reads, but no longer ties anything together
  detail::ProviderNode& dependency = container_->nodeFor(provider);
  container_->ensureCreated(dependency);
  container_->addDependency(*node_, dependency);
}

// ---- ProviderContainer

ProviderContainer::ProviderContainer(std::vector<ProviderOverride> overrides) {
  for (ProviderOverride& o : overrides) overrides_[o.providerSerial] = std::move(o.create);
}

ProviderContainer::~ProviderContainer() {
  dispose();
}

void ProviderContainer::throwIfDisposed() const {
  if (disposed_) throw std::logic_error("provider container used after dispose");
}

ProviderContainer::Node& ProviderContainer::nodeFor(const ProviderBase& provider) {
  throwIfDisposed();
  std::unique_ptr<Node>& slot = nodes_[provider.serial()];
  if (!slot) {
    slot = std::make_unique<Node>();
    const auto found = overrides_.find(provider.serial());
    slot->create = found != overrides_.end() ? found->second : provider.create_;
  }
  return *slot;
}

const std::shared_ptr<void>& ProviderContainer::valueHolder(const ProviderBase& provider) {
  Node& node = nodeFor(provider);
  ensureCreated(node);
  return node.current.value;
}

void ProviderContainer::ensureCreated(Node& node) {
  throwIfDisposed();
  if (node.created) return;
  if (node.creating) throw std::logic_error("a provider depends on itself");
  node.creating = true;
  ProviderRef ref(*this, node, node.generation);
  try {
    node.current = node.create(ref);
  } catch (...) {
    node.creating = false;
    node.created = true;  // lets disposeValue undo the partial creation
    disposeValue(node);
    throw;
  }
  node.creating = false;
  node.created = true;
  createdOrder_.push_back(&node);
  if (node.current.notifier) {
    node.stateListener = node.current.notifier->addListener([this, &node] { stateChanged(node); });
  }
}

void ProviderContainer::addDependency(Node& dependent, Node& dependency) {
  if (std::find(dependent.dependencies.begin(), dependent.dependencies.end(), &dependency) !=
      dependent.dependencies.end()) {
    return;
  }
  dependent.dependencies.push_back(&dependency);
  dependency.dependents.push_back(&dependent);
}

void ProviderContainer::disposeValue(Node& node) {
  if (!node.created) return;
  node.created = false;
  ++node.generation;
  std::erase(createdOrder_, &node);
  if (node.current.notifier && node.stateListener) node.current.notifier->removeListener(node.stateListener);
  node.stateListener = 0;
  for (Node* dependency : node.dependencies) std::erase(dependency->dependents, &node);
  node.dependencies.clear();
  std::vector<std::function<void()>> disposers = std::exchange(node.disposers, {});
  for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) runGuarded(kArea, *it);
  const detail::CreatedValue gone = std::exchange(node.current, {});
  if (gone.notifier) gone.notifier->dispose();
}

void ProviderContainer::invalidateNode(Node& node, std::vector<Node*>& refresh) {
  if (!node.created) return;
  if (node.watchers.hasListeners()) refresh.push_back(&node);
  // Dependents go first: their clean-up may still read this value.
  const std::vector<Node*> dependents = node.dependents;
  for (Node* dependent : dependents) invalidateNode(*dependent, refresh);
  disposeValue(node);
}

void ProviderContainer::refreshWatched(const std::vector<Node*>& refresh) {
  for (Node* node : refresh) {
    if (disposed_) return;
    if (!node->watchers.hasListeners()) continue;
    if (!runGuarded(kArea, [&] { ensureCreated(*node); })) continue;
    node->watchers.notifyListeners();
  }
}

void ProviderContainer::stateChanged(Node& node) {
  std::vector<Node*> refresh;
  const std::vector<Node*> dependents = node.dependents;
  for (Node* dependent : dependents) invalidateNode(*dependent, refresh);
  node.watchers.notifyListeners();
  refreshWatched(refresh);
}

void ProviderContainer::invalidate(const ProviderBase& provider) {
  if (disposed_) return;
  const auto found = nodes_.find(provider.serial());
  if (found == nodes_.end()) return;
  std::vector<Node*> refresh;
  invalidateNode(*found->second, refresh);
  refreshWatched(refresh);
}

bool ProviderContainer::exists(const ProviderBase& provider) const {
  const auto found = nodes_.find(provider.serial());
  return found != nodes_.end() && found->second->created;
}

ProviderSubscription ProviderContainer::subscribe(const ProviderBase& provider,
                                                  std::function<void(const void*)> onChange) {
  Node& node = nodeFor(provider);
  ensureCreated(node);
  const ChangeNotifier::ListenerId id = node.watchers.addListener([&node, onChange = std::move(onChange)] {
    if (node.created) onChange(node.current.value.get());
  });
  return ProviderSubscription(alive_.token(), &node.watchers, id);
}

void ProviderContainer::dispose() {
  if (disposed_) return;
  // Newest first: a value is dropped before anything it was made from.
  while (!createdOrder_.empty()) disposeValue(*createdOrder_.back());
  disposed_ = true;
  for (auto& [serial, node] : nodes_) node->watchers.dispose();
  alive_.kill();
}

}  // namespace orv
