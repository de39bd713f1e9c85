#pragma once

// The veil over a drawable canvas while the editor's brushes are still loading: a white
// veil at 35 %, a turning spinner and the loading text. It takes every mouse, pen, finger
// and wheel event that reaches it, so nothing lands on the canvas under it.

#include <QString>
#include <QTimer>
#include <QWidget>

namespace orv::ui {

class CanvasLoadingVeil : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "canvas_loading_veil";

  CanvasLoadingVeil(QString text, QWidget* parent);

  const QString& text() const { return text_; }
  // The spinner's turn in degrees.
  int turn() const { return turn_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QString text_;
  QTimer spin_;
  int turn_ = 0;
};

}  // namespace orv::ui
