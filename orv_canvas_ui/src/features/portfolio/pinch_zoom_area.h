#pragma once

// The pinch zoom of a picture view: two fingers scale around their midpoint and move the
// picture, one finger or the mouse drags it, the touchpad's pinch and the wheel scale around
// the pointer. The scale stays within the area's bounds and the picture never leaves the
// view (a picture smaller than the view stays inside it). The view paints through `matrix`.

#include <QObject>
#include <QPointF>
#include <QTransform>
#include <functional>
#include <optional>

class QEventPoint;
class QWidget;

namespace orv::ui {

class PinchZoomArea : public QObject {
  Q_OBJECT
 public:
  // `onStep` hears every step and, with true, the end of a gesture; `onDoubleTap` a second
  // quick tap of one finger, at the place it went down.
  PinchZoomArea(QWidget& view, double minScale, double maxScale, std::function<void(bool ended)> onStep,
                std::function<void(QPointF at)> onDoubleTap = {});

  const QTransform& matrix() const { return matrix_; }
  // Tells no one.
  void setMatrix(const QTransform& matrix);
  double scale() const;
  double minScale() const { return minScale_; }
  double maxScale() const { return maxScale_; }

  // Scaled by `factor` around `focal` (view coordinates), then moved by `pan`; the result
  // kept within the bounds.
  void step(QPointF focal, double factor, QPointF pan);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool touch(QEvent* event);
  QPointF place(const QEventPoint& point) const;
  void told(bool ended);
  void keepInView();

  QWidget& view_;
  double minScale_;
  double maxScale_;
  std::function<void(bool)> onStep_;
  std::function<void(QPointF)> onDoubleTap_;
  QTransform matrix_;
  // The fingers' midpoint and mean distance from it at the last touch step, and how many.
  QPointF centre_;
  double spread_ = 0;
  int fingers_ = 0;
  bool moved_ = false;
  // Whether the gesture under way made a step.
  bool stepped_ = false;
  std::optional<QPointF> mouseAt_;
  // A one-finger tap: where it went down, and when the last one ended.
  QPointF tapDown_;
  std::optional<QPointF> lastTapAt_;
  quint64 lastTapEnded_ = 0;
};

}  // namespace orv::ui
