#pragma once

// Frames: the one place that says whether the user interface is building a frame, and
// that runs work "after the current frame" (state publication, bake requests, freeing
// images a frame may still paint). Tests drive frames by hand with ManualFrameScheduler.
//
// A frame runs in order:
//   1. persistentCallbacks: every persistent frame callback (build, layout, paint);
//   2. postFrameCallbacks: every post-frame callback registered before this phase began,
//      once each; callbacks registered during this phase wait for the next frame;
//   3. back to idle.
// Microtasks run soon after the code that queued them returns, outside any frame phase
// of their own.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

namespace orv {

enum class SchedulerPhase { idle, persistentCallbacks, postFrameCallbacks };

class FrameScheduler {
 public:
  using Callback = std::function<void()>;

  FrameScheduler() = default;
  virtual ~FrameScheduler() = default;
  FrameScheduler(const FrameScheduler&) = delete;
  FrameScheduler& operator=(const FrameScheduler&) = delete;

  SchedulerPhase schedulerPhase() const { return phase_; }
  bool isInFrame() const { return phase_ != SchedulerPhase::idle; }
  // True while a frame builds, lays out or paints: state must not change now.
  bool isBuilding() const { return phase_ == SchedulerPhase::persistentCallbacks; }

  // Runs once after the current frame, or after the next one when idle. A frame is
  // requested when none is running, so the callback never waits for an unrelated one.
  void addPostFrameCallback(Callback callback);

  // Runs in every frame while the subscription lives. The scheduler must outlive it.
  [[nodiscard]] ListenerSubscription addPersistentFrameCallback(Callback callback);

  // Asks for a frame; many requests before it starts give one frame.
  void scheduleFrame();
  bool hasScheduledFrame() const { return frameScheduled_; }

  // Queues work to run after the current task returns, in the order queued.
  void scheduleMicrotask(Callback callback);

 protected:
  // The frame sequence; backends call it when the requested frame is due.
  void runFrame();
  // Runs queued microtasks, including those they queue, until none is left.
  void runMicrotasks();

  int queuedMicrotasks() const { return static_cast<int>(microtasks_.size()); }

  // Backends arrange for runFrame() / runMicrotasks() to be called later.
  virtual void requestFrame() = 0;
  virtual void requestMicrotasks() = 0;

 private:
  SchedulerPhase phase_ = SchedulerPhase::idle;
  bool frameScheduled_ = false;
  ChangeNotifier persistent_;
  std::vector<Callback> postFrame_;
  std::deque<Callback> microtasks_;
};

// Frames that run only when a test pumps them.
class ManualFrameScheduler final : public FrameScheduler {
 public:
  // Runs one frame (whether or not one was requested), then the microtasks.
  void pumpFrame();
  // Pumps frames while one is requested, at most `maxFrames`; returns how many ran.
  int pumpUntilIdle(int maxFrames = 100);
  void flushMicrotasks() { runMicrotasks(); }
  int pendingMicrotaskCount() const { return queuedMicrotasks(); }

 private:
  void requestFrame() override {}
  void requestMicrotasks() override {}
};

// Frames driven by the Qt event loop: a requested frame starts at most every
// `frameIntervalMillis` after the previous one (0: on the next event-loop turn).
// Microtasks run as queued calls on the next event-loop turn.
class QtFrameScheduler final : public FrameScheduler {
 public:
  explicit QtFrameScheduler(int frameIntervalMillis = 16);

 private:
  void requestFrame() override;
  void requestMicrotasks() override;

  int frameIntervalMillis_;
  QObject context_;
  QTimer frameTimer_;
  QElapsedTimer sinceStart_;
  std::int64_t lastFrameStartMillis_ = -1;
  bool microtasksRequested_ = false;
};

// Runs a callback once after the current frame however often it is requested before
// then: many requests during one frame give one callback. A request made while the
// callback runs, or during the post-frame phase, runs after the next frame. Destroying
// or cancelling it drops a pending run.
class PostFrameOnce {
 public:
  PostFrameOnce(FrameScheduler& scheduler, FrameScheduler::Callback callback);
  PostFrameOnce(const PostFrameOnce&) = delete;
  PostFrameOnce& operator=(const PostFrameOnce&) = delete;

  void request();
  void cancel();
  bool isPending() const { return pending_; }

 private:
  FrameScheduler& scheduler_;
  FrameScheduler::Callback callback_;
  bool pending_ = false;
  std::uint64_t generation_ = 0;
  AliveFlag alive_;
};

}  // namespace orv
