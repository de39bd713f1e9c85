#pragma once

// The shell of the AI side panels outside a movable popup: a white rounded card with a
// faint border in the panel's accent colour.

#include <QColor>

class QWidget;

namespace orv::ui {

void disegnaGuscioPannelloAi(QWidget& panel, QColor accent);

}  // namespace orv::ui
