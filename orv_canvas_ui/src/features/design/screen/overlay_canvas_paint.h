#pragma once

// The canvas overlays' painting: through the system's canvas (paint_through_canvas.h), and
// keyed so that every pointer passes through them.

#include <QString>
#include <QWidget>

#include "orv_canvas_ui/src/widgets/paint_through_canvas.h"

namespace orv::ui {

// Keys an overlay that draws over the canvas and lets every pointer through to it.
void keyAsCanvasOverlay(QWidget& widget, const QString& key);

}  // namespace orv::ui
