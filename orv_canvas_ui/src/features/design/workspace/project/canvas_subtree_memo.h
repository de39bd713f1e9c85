#pragma once

// Keeps the workspace's built editor while the key it was built for stays the same, so
// rebuilds of the workspace hand back the very same editor.

#include <functional>
#include <memory>
#include <optional>

namespace orv::ui {

template <typename Key, typename Subtree>
class CanvasSubtreeMemo {
 public:
  // The held subtree when the key equals the held one; otherwise builds, holds and
  // answers a new one (the old one is dropped first).
  Subtree* child(const Key& key, const std::function<std::unique_ptr<Subtree>()>& build) {
    if (subtree_ && key_ && *key_ == key) return subtree_.get();
    invalidate();
    key_ = key;
    subtree_ = build();
    return subtree_.get();
  }
  void invalidate() {
    subtree_.reset();
    key_.reset();
  }
  Subtree* held() const { return subtree_.get(); }

 private:
  std::optional<Key> key_;
  std::unique_ptr<Subtree> subtree_;
};

}  // namespace orv::ui
