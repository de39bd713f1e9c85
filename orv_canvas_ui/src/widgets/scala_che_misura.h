#pragma once

// A child shown scaled by a factor that also takes the scaled size as its own layout size,
// so the layout round it makes room for what is seen, not for the unscaled child. The child
// is laid out at its own preferred size, painted through the scale from the top-left corner
// and reached by pointers through the inverse of it; nothing is clipped to this widget.

#include <QGraphicsView>
#include <QPointer>
#include <QTransform>
#include <optional>

class QGraphicsProxyWidget;

namespace orv::ui {

class ScalaCheMisura final : public QGraphicsView {
  Q_OBJECT
 public:
  explicit ScalaCheMisura(double scala, QWidget* child = nullptr, QWidget* parent = nullptr);
  ~ScalaCheMisura() override;

  double scala() const { return scala_; }
  // A new factor lays out again; the same factor does nothing.
  void setScala(double scala);
  QWidget* child() const { return child_.data(); }
  // Scales x and y by the factor.
  QTransform matrice() const { return QTransform::fromScale(scala_, scala_); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layOutChild();
  // The scene, the child's place in it and this widget's size follow the child's size.
  void followChild();

  double scala_;
  QPointer<QWidget> child_;
  QGraphicsProxyWidget* proxy_ = nullptr;
};

// Where a point of `widget` is drawn in the scene of `view`, through every graphics view
// it is shown in on the way (a scaled child inside a control of the view's scene); none
// when the widget is not shown in that view.
std::optional<QPointF> puntoNellaScena(const QGraphicsView& view, const QWidget& widget, QPointF point);

}  // namespace orv::ui
