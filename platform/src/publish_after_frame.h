#pragma once

// Publishing provider state safely around frames: at once when no frame is being built,
// else once after the current frame however often it is asked for before then, the
// deferred publish reading the newest state itself. A publish that throws is logged under
// the owner's area: at once it is deferred instead, deferred it is dropped (the next
// change publishes again). Without a frame scheduler a deferred publish runs from the event
// loop. Destroying the publisher drops a deferred publish.

#include <QString>
#include <functional>

#include "platform/src/base/alive_token.h"
#include "platform/src/frame_scheduler.h"

namespace orv {

class PublishAfterFrame {
 public:
  using Step = std::function<void()>;

  // `publishNow` sets the state at once (it may throw); `publishDeferred` is the deferred
  // step, which checks itself whether there is anything left to publish.
  PublishAfterFrame(FrameScheduler* scheduler, QString area, Step publishNow, Step publishDeferred);
  PublishAfterFrame(const PublishAfterFrame&) = delete;
  PublishAfterFrame& operator=(const PublishAfterFrame&) = delete;

  // While a frame builds, lays out and paints, state must not change; never without a
  // scheduler.
  bool unsafeNow() const { return scheduler_ && scheduler_->isBuilding(); }
  // At once unless that is unsafe; a failure defers.
  void publish();
  // After the current frame; nothing more while a deferred publish waits.
  void defer();
  bool isDeferred() const { return deferred_; }
  // Forgets that a publish waits (a rebuilt provider): the waiting one still runs.
  void clearDeferred() { deferred_ = false; }

 private:
  FrameScheduler* scheduler_;
  QString area_;
  Step publishNow_;
  Step publishDeferred_;
  bool deferred_ = false;
  AliveFlag alive_;
};

}  // namespace orv
