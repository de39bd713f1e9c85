#pragma once

// How many portfolio full-screen views are open, application-wide; the editor defers its
// save thumbnail while one covers it.

#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class PortfolioASchermo {
 public:
  static ValueNotifier<int>& aperti() {
    static ValueNotifier<int> counter{0};
    return counter;
  }
};

}  // namespace orv::ui
