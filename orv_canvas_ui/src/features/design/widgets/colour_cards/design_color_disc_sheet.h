#pragma once

// A modal colour chooser sliding in at the right edge of the editor: the colour disc with
// its title and its Cancel and OK buttons. It answers the chosen colour, or none.

#include <QFuture>
#include <QWidget>
#include <optional>

namespace orv::ui {

// The sheet's width on a screen that wide: 0.42 of it, at most 320.
double designColorDiscSheetWidth(double screenWidth);

// OK answers the disc's colour with its alpha; Cancel, back and the window going answer none.
QFuture<std::optional<quint32>> showDesignColorDiscSheet(QWidget* context, quint32 startingColor);

}  // namespace orv::ui
