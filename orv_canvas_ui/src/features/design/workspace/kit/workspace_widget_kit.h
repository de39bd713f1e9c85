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

// Calls the callback when one is set.
template <typename F, typename... A>
void callIfSet(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}

}  // namespace orv::ui
