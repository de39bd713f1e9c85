#pragma once

// Whether names that no local row uses any more may be pruned: only after a complete pull
// of the indexes, since before it rows that other devices added may still be missing here.

#include <qcoro/qcorotask.h>

namespace orv::ui {

class PermessoDiPotare {
 public:
  PermessoDiPotare() = delete;

  // Pulls the indexes; true when the pull completed (also when the provider pulls nothing),
  // false (logged) when it failed. Never throws.
  static QCoro::Task<bool> dalPrimoPull();
};

}  // namespace orv::ui
