#include "platform/src/base/change_notifier.h"

#include <algorithm>

namespace orv {

ChangeNotifier::ListenerId ChangeNotifier::addListener(Listener listener) {
  if (disposed_) return 0;
  const ListenerId id = nextId_++;
  listeners_.push_back({id, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void ChangeNotifier::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

bool ChangeNotifier::hasListeners() const {
  return !listeners_.empty();
}

void ChangeNotifier::notifyListeners() {
  if (disposed_) return;
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& entry : snapshot) {
    if (disposed_) return;
    const bool stillThere =
        std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.id == entry.id; });
    if (stillThere) (*entry.fn)();
  }
}

void ChangeNotifier::dispose() {
  disposed_ = true;
  listeners_.clear();
}

ListenerSubscription::ListenerSubscription(ChangeNotifier& notifier, ChangeNotifier::Listener listener)
    : notifier_(&notifier), id_(notifier.addListener(std::move(listener))) {}

ListenerSubscription::ListenerSubscription(ListenerSubscription&& other) noexcept
    : notifier_(std::exchange(other.notifier_, nullptr)), id_(std::exchange(other.id_, 0)) {}

ListenerSubscription& ListenerSubscription::operator=(ListenerSubscription&& other) noexcept {
  if (this != &other) {
    reset();
    notifier_ = std::exchange(other.notifier_, nullptr);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void ListenerSubscription::reset() {
  if (notifier_ && id_) notifier_->removeListener(id_);
  notifier_ = nullptr;
  id_ = 0;
}

MergedChangeNotifier::MergedChangeNotifier(std::vector<std::shared_ptr<ChangeNotifier>> sources) {
  for (std::shared_ptr<ChangeNotifier>& source : sources) {
    if (!source) continue;
    subscriptions_.emplace_back(*source, [this] { notifyListeners(); });
    sources_.push_back(std::move(source));
  }
}

}  // namespace orv
