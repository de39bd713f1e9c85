#pragma once

// The swipe in from the left or right edge that goes back: a finger that goes down near an
// edge while no other finger is down and travels far enough inwards runs the back action
// once. A finger or the mouse that goes down on a slider drags its thumb and is no swipe.
// It only watches: every pointer still reaches the widgets under it.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/src/haptics.h"

class QEvent;

namespace orv::ui {

// The swipe's state, fed with pointers in the watched area's coordinates.
class EdgeBackSwipe {
 public:
  static constexpr double kEdgeWidth = 28;
  static constexpr double kDragDistance = 64;

  using Fire = std::function<void()>;
  explicit EdgeBackSwipe(Fire onBack, double edgeWidth = kEdgeWidth, double dragDistance = kDragDistance)
      : onBack_(std::move(onBack)), edgeWidth_(edgeWidth), dragDistance_(dragDistance) {}

  // `mayStart` false: the pointer is counted but starts no swipe (it went down on a slider,
  // whose thumb it drags).
  void down(int pointer, QPointF at, double areaWidth, bool mayStart = true);
  void move(int pointer, QPointF at);
  void up(int pointer);
  // No pointer is down any more: a new touch sequence begins with its first finger.
  void clear();

  bool armed() const { return armed_; }
  // The pointer being followed, if any.
  std::optional<int> tracked() const { return pointer_; }

 private:
  void reset();

  Fire onBack_;
  double edgeWidth_;
  double dragDistance_;
  std::optional<int> pointer_;
  std::optional<double> startX_;
  bool fromLeft_ = false;
  bool armed_ = false;
  int pointersDown_ = 0;
};

// Watches the touches and mouse presses that land inside `area`'s window and feeds them to
// the swipe; the back action gets a light haptic.
class CanvasEdgeBackGesture : public QObject {
  Q_OBJECT
 public:
  CanvasEdgeBackGesture(QWidget* area, std::function<void()> onBack, Haptics& haptics);
  ~CanvasEdgeBackGesture() override;

  const EdgeBackSwipe& swipe() const { return swipe_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A propagated copy of an event already seen: same kind, time and points.
  bool seen(const QEvent& event);
  // Whether the screen point lies on a slider of the area's window.
  bool onASlider(QPointF global) const;

  QPointer<QWidget> area_;
  EdgeBackSwipe swipe_;
  std::size_t lastKey_ = 0;
  // The time of the last touch event seen.
  std::optional<quint64> lastTouchTime_;
};

}  // namespace orv::ui
