#pragma once

// What a stroke's begin waits on while a sheet change is open: the engine is redrawing the
// new sheet, and no live sample may reach it before that is done.

#include <QFuture>
#include <QPromise>
#include <memory>

namespace orv::ui {

class DesignScreenState;

class SheetChangeWait {
 public:
  // Finishes once `change` closes; finished already without one.
  QFuture<void> until(const std::shared_ptr<const int>& change);
  // The open change has closed: whoever waits goes on.
  void closed();

  // The editor's own (an editor side record).
  static std::shared_ptr<SheetChangeWait> of(const DesignScreenState& state);

 private:
  std::weak_ptr<const int> change_;
  std::shared_ptr<QPromise<void>> promise_;
};

}  // namespace orv::ui
