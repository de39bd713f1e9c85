#pragma once

// Paints a widget through the system's canvas: drawn at the screen's pixel density into a
// transparent picture, then laid over the widget.

#include <QString>
#include <QWidget>
#include <functional>

namespace orv {
class Canvas;
}

namespace orv::ui {

// Call from the widget's paint event; `paint` draws in the widget's logical pixels.
void paintThroughCanvas(QWidget& widget, const std::function<void(Canvas&)>& paint);
// Keys an overlay that draws over the canvas and lets every pointer through to it.
void keyAsCanvasOverlay(QWidget& widget, const QString& key);

}  // namespace orv::ui
