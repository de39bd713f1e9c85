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
};

class CartaPopup final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCornerRadius = 14;

  CartaPopup(QWidget* body, CartaPopupOptions options, QWidget* parent = nullptr);

  QWidget* body() const { return body_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* body_;
};

}  // namespace orv::ui
