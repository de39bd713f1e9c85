#pragma once

// Paints a widget through the system's canvas: drawn at the screen's pixel density into a
// transparent picture, then laid over the widget.

#include <QWidget>
#include <functional>

namespace orv {
class Canvas;
}

namespace orv::ui {

// Call from the widget's paint event; `paint` draws in the widget's logical pixels.
void paintThroughCanvas(QWidget& widget, const std::function<void(Canvas&)>& paint);

}  // namespace orv::ui
