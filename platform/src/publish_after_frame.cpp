#include "platform/src/publish_after_frame.h"

#include <QTimer>

#include "platform/src/base/guarded_call.h"

namespace orv {

PublishAfterFrame::PublishAfterFrame(FrameScheduler* scheduler, QString area, Step publishNow,
                                     Step publishDeferred)
    : scheduler_(scheduler),
      area_(std::move(area)),
      publishNow_(std::move(publishNow)),
      publishDeferred_(std::move(publishDeferred)) {}

void PublishAfterFrame::publish() {
  if (unsafeNow() || !runGuarded(area_, publishNow_)) defer();
}

void PublishAfterFrame::defer() {
  if (deferred_) return;
  deferred_ = true;
  auto run = [this, token = alive_.token()] {
    if (!token.isAlive()) return;
    deferred_ = false;
    const Step step = publishDeferred_;  // the step may destroy this publisher
    const QString area = area_;
    runGuarded(area, step);
  };
  if (scheduler_) {
    scheduler_->addPostFrameCallback(std::move(run));
    return;
  }
  QTimer::singleShot(0, std::move(run));
}

}  // namespace orv
