#pragma once

// A control shown through a graphics proxy is a window of its own, and Qt grows a window only
// to its layout's minimum size, which gives a wrapped text the height of its one-line size
// hint: a card that gains a wrapped line (a help text shown once a switch is on) lets it
// overlap the rows below. This keeps such a control as tall as its layout needs for its width.

#include <QWidget>

namespace orv::ui {

// From now on, whenever the widget's layout changes, the widget takes its height for its
// width (within its maximum height), once the event being handled is over: a window (a
// control shown through a graphics proxy) is resized to it, a widget inside a layout takes it
// as its minimum height, which the layouts around it make room for. Meant for widgets whose
// width is set (a fixed-width card).
void seguiAltezzaPerLarghezza(QWidget& widget);

// The height the widget's layout needs at its width, within its minimum and maximum heights;
// its own height when its layout has no height for a width.
int altezzaPerLarghezza(const QWidget& widget);

}  // namespace orv::ui
