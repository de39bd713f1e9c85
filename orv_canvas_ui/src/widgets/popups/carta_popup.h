#pragma once

// The popup card every floating panel is drawn as: a rounded surface with an optional
// header (grip, icon, title, close button) over a one-pixel divider, then the body.

#include <QColor>
#include <QIcon>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace orv::ui {

// What a header drags: the nearest scope above it receives its pans.
class CartaDragScope {
 public:
  virtual ~CartaDragScope() = default;
  virtual void _trascina(QPointF delta) = 0;
  virtual void _lascia() = 0;

  // The nearest scope at or above the widget, or none.
  static CartaDragScope* nearest(QWidget* widget);
};

// The header, keyed "popup_spostabile_testata"; its pans go to the nearest drag scope.
class TestataPopup final : public QWidget {
  Q_OBJECT

 public:
  TestataPopup(const QString& title, const QIcon& icon, std::optional<QColor> accent,
               std::function<void()> onClose, QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QPointF> lastPan_;
};

struct CartaPopupOptions {
  std::optional<QString> title;
  QIcon icon;
  std::optional<QColor> accent;
  std::function<void()> onClose;  // shows the close button when set
  std::optional<int> width;
  std::optional<int> maxHeight;
  bool fill = false;
  // The soft shadow under the card. A card drawn through a scaled view that is itself shown
  // in a graphics scene (the selection rail's) goes without: the shadow's effect paints
  // nothing of it there.
  bool shadow = true;
  // When set, the card's own header drags it: its pans go to these handlers (a drag end
  // without a handler does nothing).
  std::function<void(QPointF delta)> onDragUpdate;
  std::function<void()> onDragEnd;
};

// The drag scope a card with drag handlers puts around its column.
class _Trascinamento final : public QWidget, public CartaDragScope {
 public:
  _Trascinamento(std::function<void(QPointF)> onUpdate, std::function<void()> onEnd, QWidget* parent);
  void _trascina(QPointF delta) override;
  void _lascia() override;

 private:
  std::function<void(QPointF)> onUpdate_;
  std::function<void()> onEnd_;
};

class CartaPopup : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCornerRadius = 14;

  CartaPopup(QWidget* body, CartaPopupOptions options, QWidget* parent = nullptr);

  // A card with a header that takes all the height its parent offers.
  static CartaPopupOptions filled(const QString& title, const QIcon& icon, std::optional<QColor> accent,
                                  std::function<void()> onClose);

  QWidget* body() const { return body_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* body_;
};

}  // namespace orv::ui
