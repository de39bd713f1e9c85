#pragma once

// "Still mounted" checks: an owner holds an AliveFlag; every callback, timer and
// coroutine that may outlive the owner captures an AliveToken and checks isAlive()
// before touching the owner (after every co_await, at the start of every callback).

#include <memory>

namespace orv {

class AliveToken;

// Lives inside the owner. It is neither copied nor moved with the owner: callbacks
// that captured a token also captured the owner's address.
class AliveFlag {
 public:
  AliveFlag() : alive_(std::make_shared<char>(0)) {}
  ~AliveFlag() = default;
  AliveFlag(const AliveFlag&) = delete;
  AliveFlag& operator=(const AliveFlag&) = delete;

  AliveToken token() const;

  // Marks the owner as gone before it is destroyed (a dispose step); cannot be undone.
  void kill() { alive_.reset(); }
  bool isAlive() const { return alive_ != nullptr; }

 private:
  std::shared_ptr<char> alive_;
};

// A cheap copyable view of one flag; a default token is never alive. Read it on the
// thread that owns the flag.
class AliveToken {
 public:
  AliveToken() = default;
  bool isAlive() const { return !alive_.expired(); }
  explicit operator bool() const { return isAlive(); }

 private:
  friend class AliveFlag;
  explicit AliveToken(std::weak_ptr<char> alive) : alive_(std::move(alive)) {}
  std::weak_ptr<char> alive_;
};

inline AliveToken AliveFlag::token() const {
  return AliveToken(alive_);
}

}  // namespace orv
