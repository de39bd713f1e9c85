#pragma once

// The stadium-shaped ground the canvas pills share: white with a soft shadow, or a
// surface with a light border.

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace orv::ui {

// Black at 12 %, 3 px down, blurred over 12 px, drawn as fading rings under the pill.
void disegnaOmbraPillola(QPainter& painter, const QRectF& pill);
void disegnaPillola(QPainter& painter, const QRectF& pill, const QColor& fill, const QColor& border);

}  // namespace orv::ui
