#pragma once

// A page opened over a whole window: it covers the window and follows its size; one that
// closes on Escape goes away when a key press reaches it unused.

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "orv_canvas_ui/src/widgets/popups/copre_la_finestra.h"

namespace zr {

class PaginaSuFinestra final : public QWidget {
 public:
  enum class Esc { resta, chiude };

  PaginaSuFinestra(QWidget* window, const QString& name, Esc esc = Esc::resta) : QWidget(window), esc_(esc) {
    setObjectName(name);
    setAutoFillBackground(true);
    window->installEventFilter(this);
    setGeometry(window->rect());
    orv::ui::segnaCheCopreLaFinestra(*this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (esc_ == Esc::chiude && event->key() == Qt::Key_Escape) {
      deleteLater();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  Esc esc_;
};

}  // namespace zr
