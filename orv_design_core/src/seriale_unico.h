#pragma once

// A number no other object of the run carries, for records compared by identity: a copy
// gets a number of its own, so a copied record never passes for its source, and unlike an
// address the number of a freed record is never handed out again.

#include <atomic>
#include <cstdint>

namespace orv {

class SerialeUnico {
 public:
  SerialeUnico() : valore_(prossimo()) {}
  SerialeUnico(const SerialeUnico&) : valore_(prossimo()) {}
  // The assigned record's contents changed: it is another one now.
  SerialeUnico& operator=(const SerialeUnico&) {
    valore_ = prossimo();
    return *this;
  }

  std::uint64_t valore() const { return valore_; }

 private:
  static std::uint64_t prossimo() {
    static std::atomic<std::uint64_t> contatore{1};
    return contatore.fetch_add(1, std::memory_order_relaxed);
  }

  std::uint64_t valore_;
};

}  // namespace orv
