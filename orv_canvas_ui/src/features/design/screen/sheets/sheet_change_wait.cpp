#include "orv_canvas_ui/src/features/design/screen/sheets/sheet_change_wait.h"

#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"

namespace orv::ui {

QFuture<void> SheetChangeWait::until(const std::shared_ptr<const int>& change) {
  if (!change) return QtFuture::makeReadyFuture();
  if (promise_ && change_.lock() == change) return promise_->future();
  // A change that went without telling lets its waiters go too.
  closed();
  change_ = change;
  promise_ = std::make_shared<QPromise<void>>();
  promise_->start();
  return promise_->future();
}

void SheetChangeWait::closed() {
  if (promise_) promise_->finish();
  promise_.reset();
  change_.reset();
}

std::shared_ptr<SheetChangeWait> SheetChangeWait::of(const DesignScreenState& state) {
  return editorSideRecord<SheetChangeWait>(state);
}

}  // namespace orv::ui
