#pragma once

// The grip at the top of a toolbar: a vertical drag moves the bar, a double tap puts it
// back at its base position.

#include <QWidget>
#include <functional>
#include <optional>

namespace orv::ui {

class ToolbarDragHandle : public QWidget {
  Q_OBJECT
 public:
  ToolbarDragHandle(std::function<void(double dy)> onDrag, std::function<void()> onReset,
                    QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::function<void(double)> onDrag_;
  std::function<void()> onReset_;
  std::optional<double> lastY_;
};

}  // namespace orv::ui
