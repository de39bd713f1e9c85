#pragma once

// The session through which the editor writes its tool or chrome state, and the provider
// notifier that republishes it: at once, or after the current frame while one is being
// built (at most once per frame, with the newest value).

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/publish_after_frame.h"

namespace orv::ui {

template <typename T>
class EditorSession {
 public:
  using WriteCallback = std::function<void(EditorSession&, const T&)>;

  EditorSession(T initial, WriteCallback onWrite)
      : value_(std::move(initial)), onWrite_(std::move(onWrite)) {}

  // The editor's own reads see the value at once.
  const T& value() const { return value_; }
  void write(T next) {
    value_ = std::move(next);
    if (onWrite_) onWrite_(*this, value_);
  }

 private:
  T value_;
  WriteCallback onWrite_;
};

template <typename T>
class EditorSessionNotifier : public StateNotifier<T> {
 public:
  // Without a scheduler every publish happens at once.
  EditorSessionNotifier(FrameScheduler* scheduler, T initial)
      : StateNotifier<T>(initial),
        initial_(std::move(initial)),
        publisher_(
            scheduler, QStringLiteral("[editor_session] "), [this] { _publishPending(); },
            [this] {
              if (!disposed_) _publishPending();
            }) {}

  // The provider's build step: answers the session's current value.
  const T& build() {
    disposed_ = false;
    publisher_.clearDeferred();
    return session()->value();
  }
  void markDisposed() { disposed_ = true; }
  bool isPublishScheduled() const { return publisher_.isDeferred(); }

  const std::shared_ptr<EditorSession<T>>& session() {
    if (!session_) session_ = newSession();
    return session_;
  }

  // Binds a screen and answers the session it must use. A screen after another one gets
  // a fresh session with the initial value, and writes through the old one are dropped.
  std::shared_ptr<EditorSession<T>> attach(const std::shared_ptr<const void>& screen) {
    if (attached_ && !screen_.owner_before(screen) && !screen.owner_before(screen_)) {
      return session();
    }
    const bool hadScreen = attached_;
    screen_ = screen;
    attached_ = true;
    if (hadScreen) {
      session_ = newSession();
      _publish(session_->value());
    }
    return session();
  }

 private:
  std::shared_ptr<EditorSession<T>> newSession() {
    return std::make_shared<EditorSession<T>>(
        initial_, [this, token = alive_.token()](EditorSession<T>& from, const T& value) {
          if (token.isAlive()) _onWrite(from, value);
        });
  }

  void _onWrite(EditorSession<T>& from, const T& value) {
    if (&from != session_.get()) return;
    _publish(value);
  }

  void _publish(const T& value) {
    if (disposed_) return;
    pending_ = value;
    publisher_.publish();
  }

  // Sets the newest value; when that throws, the value waits for the next try unless a
  // newer one came meanwhile.
  void _publishPending() {
    std::optional<T> value = std::exchange(pending_, std::nullopt);
    if (!value) return;
    try {
      this->setState(*value);
    } catch (...) {
      if (!pending_) pending_ = std::move(value);
      throw;
    }
  }

  T initial_;
  std::shared_ptr<EditorSession<T>> session_;
  std::weak_ptr<const void> screen_;
  bool attached_ = false;
  bool disposed_ = false;
  std::optional<T> pending_;
  AliveFlag alive_;
  PublishAfterFrame publisher_;
};

}  // namespace orv::ui
