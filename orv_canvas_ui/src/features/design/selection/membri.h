#pragma once

// A set over a list of shared pointers, for asking many times whether an element is in the
// list: a marquee can take thousands of a layer's strokes, and a search each would cost their
// product.

#include <unordered_set>
#include <vector>

namespace orv::ui {

template <typename P>
class Membri {
 public:
  explicit Membri(const std::vector<P>& list) {
    set_.reserve(list.size());
    for (const P& item : list) set_.insert(item.get());
  }
  bool tiene(const P& item) const { return set_.count(item.get()) > 0; }

 private:
  std::unordered_set<const typename P::element_type*> set_;
};

}  // namespace orv::ui
