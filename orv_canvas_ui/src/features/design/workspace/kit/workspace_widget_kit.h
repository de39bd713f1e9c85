#pragma once

// Small pieces the workspace panels build their widgets with.

#include <QColor>
#include <QPushButton>
#include <QString>
#include <utility>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

namespace orv::ui {

// A named push button that shows a pointing hand.
inline QPushButton* pillButton(const QString& name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// The colour of secondary text.
inline QColor testoSecondario() {
  return settings_kit::text(0.62);
}

// Takes the widget out of its parent's tree at once and deletes it later, as a control of
// it may be running its own signal; the pointer is cleared.
template <typename W>
void togliPiuTardi(W*& widget) {
  if (!widget) return;
  widget->hide();
  widget->setParent(nullptr);
  widget->deleteLater();
  widget = nullptr;
}

// Calls the callback when one is set.
template <typename F, typename... A>
void callIfSet(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}

}  // namespace orv::ui
