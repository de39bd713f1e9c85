#include "platform/src/frame_scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/src/base/guarded_call.h"

namespace orv {

namespace {
constexpr QStringView kFramesArea = u"[frames] ";
}

void FrameScheduler::addPostFrameCallback(Callback callback) {
  postFrame_.push_back(std::move(callback));
  // During the build phase the callback joins this frame's post-frame phase.
  if (phase_ != SchedulerPhase::persistentCallbacks) scheduleFrame();
}

ListenerSubscription FrameScheduler::addPersistentFrameCallback(Callback callback) {
  return ListenerSubscription(persistent_,
                              [callback = std::move(callback)] { runGuarded(kFramesArea, callback); });
}

void FrameScheduler::scheduleFrame() {
  if (frameScheduled_) return;
  frameScheduled_ = true;
  requestFrame();
}

void FrameScheduler::scheduleMicrotask(Callback callback) {
  microtasks_.push_back(std::move(callback));
  if (microtasks_.size() == 1) requestMicrotasks();
}

void FrameScheduler::runFrame() {
  if (phase_ != SchedulerPhase::idle) return;  // a frame never nests in another
  frameScheduled_ = false;
  phase_ = SchedulerPhase::persistentCallbacks;
  persistent_.notifyListeners();
  phase_ = SchedulerPhase::postFrameCallbacks;
  const std::vector<Callback> batch = std::exchange(postFrame_, {});
  for (const Callback& callback : batch) runGuarded(kFramesArea, callback);
  phase_ = SchedulerPhase::idle;
}

void FrameScheduler::runMicrotasks() {
  while (!microtasks_.empty()) {
    const Callback callback = std::move(microtasks_.front());
    microtasks_.pop_front();
    runGuarded(kFramesArea, callback);
  }
}

// ---- ManualFrameScheduler

void ManualFrameScheduler::pumpFrame() {
  runFrame();
  runMicrotasks();
}

int ManualFrameScheduler::pumpUntilIdle(int maxFrames) {
  int frames = 0;
  while (hasScheduledFrame() && frames < maxFrames) {
    pumpFrame();
    ++frames;
  }
  return frames;
}

// ---- QtFrameScheduler

QtFrameScheduler::QtFrameScheduler(int frameIntervalMillis)
    : frameIntervalMillis_(std::max(0, frameIntervalMillis)) {
  sinceStart_.start();
  frameTimer_.setSingleShot(true);
  frameTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&frameTimer_, &QTimer::timeout, &context_, [this] {
    lastFrameStartMillis_ = sinceStart_.elapsed();
    runFrame();
  });
}

void QtFrameScheduler::requestFrame() {
  if (frameTimer_.isActive()) return;
  std::int64_t wait = 0;
  if (lastFrameStartMillis_ >= 0) {
    wait = std::max<std::int64_t>(0, lastFrameStartMillis_ + frameIntervalMillis_ - sinceStart_.elapsed());
  }
  frameTimer_.start(static_cast<int>(wait));
}

void QtFrameScheduler::requestMicrotasks() {
  if (microtasksRequested_) return;
  microtasksRequested_ = true;
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        microtasksRequested_ = false;
        runMicrotasks();
      },
      Qt::QueuedConnection);
}

// ---- PostFrameOnce

PostFrameOnce::PostFrameOnce(FrameScheduler& scheduler, FrameScheduler::Callback callback)
    : scheduler_(scheduler), callback_(std::move(callback)) {}

void PostFrameOnce::request() {
  if (pending_) return;
  pending_ = true;
  scheduler_.addPostFrameCallback([this, token = alive_.token(), generation = generation_] {
    if (!token.isAlive() || generation != generation_ || !pending_) return;
    pending_ = false;
    ++generation_;
    const FrameScheduler::Callback callback = callback_;  // may destroy this object
    if (callback) callback();
  });
}

void PostFrameOnce::cancel() {
  pending_ = false;
  ++generation_;
}

}  // namespace orv
