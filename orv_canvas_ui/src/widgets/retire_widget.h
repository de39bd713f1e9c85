#pragma once

// Takes a widget off the screen at once and frees it once the event being handled is over:
// for panels rebuilt from a tap on one of their own controls.

#include <QWidget>

namespace orv::ui {

inline void retireWidget(QWidget* widget) {
  if (!widget) return;
  widget->hide();
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget->deleteLater();
}

}  // namespace orv::ui
