#pragma once

// One ink puck on the canvas: a square around its face at the puck's scene point, taking
// every pointer inside it. A brush puck applies its brush on a tap, moves under a drag and
// goes after a 600 ms hold; a colour puck gives its colour to a pen or mouse click and moves
// under a finger, which otherwise opens the colour disc on it.

#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/bridge/ink_brush_puck_item.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/ink_color_puck_item.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct DesignScreenBridge;

enum class PuckPointer { mouse, pen, touch, other };

class InkPuckOnCanvas : public QWidget {
  Q_OBJECT
 public:
  // A drag of more than this many screen pixels is a move, not a tap.
  static constexpr double kTapSlop = 4;

  InkPuckOnCanvas(ProviderContainer& container, QWidget* parent);

  // Puts the puck where its scene point is drawn now; hidden while the canvas is not shown.
  void place();
  double diameter() const;
  std::optional<QPointF> dragScene() const { return dragScene_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  virtual QPointF recordScene() const = 0;
  virtual double diameterAt(double zoom) const = 0;
  virtual void paintFace(QPainter& painter, const QRectF& box, double diameter) = 0;
  virtual void down(int pointer, QPointF global, PuckPointer kind, Qt::MouseButtons buttons) = 0;
  virtual void up(int pointer, bool touch) = 0;
  // The drag went further than the tap slop.
  virtual void movedFar() {}

  void track(int pointer, QPointF global);
  void move(int pointer, QPointF global);
  void forget();
  std::shared_ptr<DesignScreenBridge> bridge() const;

  ProviderContainer& container_;
  std::optional<int> tracked_;
  std::optional<QPointF> downPosition_;
  std::optional<QPointF> startScene_;
  std::optional<QPointF> dragScene_;
  bool moved_ = false;

 private:
  void pointerDown(int pointer, QPointF global, PuckPointer kind, Qt::MouseButtons buttons);
  void pointerUp(int pointer, bool touch);
};

class InkBrushPuckOnCanvas : public InkPuckOnCanvas {
  Q_OBJECT
 public:
  static constexpr std::int64_t kRemoveHoldMicros = 600'000;

  InkBrushPuckOnCanvas(ProviderContainer& container, TimerService& timers, InkBrushPuckItem record,
                       QWidget* parent);
  void setRecord(InkBrushPuckItem record);

 protected:
  QPointF recordScene() const override { return record_.scene; }
  double diameterAt(double zoom) const override;
  void paintFace(QPainter& painter, const QRectF& box, double diameter) override;
  void down(int pointer, QPointF global, PuckPointer kind, Qt::MouseButtons buttons) override;
  void up(int pointer, bool touch) override;
  void movedFar() override { hold_.cancel(); }

 private:
  TimerService& timers_;
  InkBrushPuckItem record_;
  TimerHandle hold_;
  bool longPressed_ = false;
};

class InkColorPuckOnCanvas : public InkPuckOnCanvas {
  Q_OBJECT
 public:
  InkColorPuckOnCanvas(ProviderContainer& container, InkColorPuckItem record, QWidget* parent);
  void setRecord(InkColorPuckItem record);

 protected:
  QPointF recordScene() const override { return record_.scene; }
  double diameterAt(double zoom) const override;
  void paintFace(QPainter& painter, const QRectF& box, double diameter) override;
  void down(int pointer, QPointF global, PuckPointer kind, Qt::MouseButtons buttons) override;
  void up(int pointer, bool touch) override;

 private:
  InkColorPuckItem record_;
};

}  // namespace orv::ui
