#pragma once

// A shown window with a context widget inside, for the dialogs that open over a context's
// window, and a search of what they put there.

#include <QSize>
#include <QString>
#include <QWidget>

namespace orv::ui {

struct DialogContextWindow {
  explicit DialogContextWindow(QSize size) {
    window.resize(size);
    context = new QWidget(&window);
    window.show();
  }
  template <typename W = QWidget>
  W* find(const QString& name) const {
    return window.findChild<W*>(name);
  }
  QWidget window;
  QWidget* context = nullptr;
};

}  // namespace orv::ui
