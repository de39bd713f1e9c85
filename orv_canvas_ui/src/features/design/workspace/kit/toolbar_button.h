#pragma once

// One 40 px square button of the workspace toolbars: a glyph or a letter in the accent
// colour while highlighted, faded while it has no action (then it ignores taps), a red
// badge or a small progress ring at its top right, and a tooltip. A press released over
// the button is a tap. With a drag set, a press held 220 ms drags instead of tapping,
// carrying a face of its own under the pointer when one is given.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/src/base/timer_service.h"

namespace orv::ui {

inline constexpr int kToolbarButtonSize = 40;
inline constexpr int kToolbarRowPitch = 41;
inline constexpr std::int64_t kToolbarDragDelayMicros = 220'000;

// The ready-results badge: nothing for 0, the count up to 9, "9+" from 10.
QString toolbarBadgeText(int count);

class ToolbarButton : public QWidget {
  Q_OBJECT
 public:
  // Called at the drop with the drag's path length and the pointer in the window, less
  // where the button was grabbed: the dragged face's top-left.
  using DropAction = std::function<void(QPoint faceTopLeftInWindow, double pathLength)>;

  ToolbarButton(QString glyph, QString tooltip, QWidget* parent = nullptr);
  ~ToolbarButton() override;

  void setOnTap(std::function<void()> onTap);
  bool hasAction() const { return static_cast<bool>(onTap_); }
  void setHighlighted(bool on);
  bool highlighted() const { return highlighted_; }
  // A short text drawn bold instead of the glyph.
  void setLetter(std::optional<QString> letter);
  void setBadge(QString text);
  QString badge() const { return badge_; }
  void setBusyRing(bool on);
  bool busyRing() const { return busyRing_; }
  void setDrag(TimerService* timers, DropAction onDrop);
  bool dragging() const { return dragging_; }
  // Some button is dragging its face out now: the pointer is that drag's, not a swipe's.
  static bool aButtonIsDragging();
  // The face a drag carries, `size` px square, with its top-left where the button's own
  // would stand under the pointer.
  void setDragFace(int size, std::function<void(QPainter&, const QRectF&)> paint);
  // The carried face while a drag runs, in the window; none otherwise.
  QWidget* dragFace() const { return dragFace_.data(); }
  // A custom face painted instead of the glyph, inside the button's rectangle.
  void setFacePainter(std::function<void(QPainter&, const QRectF&)> paint);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QString glyph_;
  std::optional<QString> letter_;
  std::function<void()> onTap_;
  std::function<void(QPainter&, const QRectF&)> facePainter_;
  bool highlighted_ = false;
  QString badge_;
  bool busyRing_ = false;
  bool pressed_ = false;
  TimerService* dragTimers_ = nullptr;
  DropAction onDrop_;
  TimerHandle dragDelay_;
  bool dragging_ = false;
  QPoint grab_;
  int dragFaceSize_ = 0;
  std::function<void(QPainter&, const QRectF&)> dragFacePainter_;
  QPointer<QWidget> dragFace_;
  QPoint lastGlobal_;
  double pathLength_ = 0;
};

}  // namespace orv::ui
