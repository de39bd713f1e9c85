#pragma once

// A widget drawn over a whole window (a page opened over it, a modal dialog's barrier) hides
// what lies under it: while one shows, the window's editing shortcuts (undo, redo) must not
// reach the hidden editor.

#include <QWidget>

namespace orv::ui {

// Marks a child of a window as covering it while it is visible.
void segnaCheCopreLaFinestra(QWidget& widget);

// Whether a visible child of this window marked as covering it is shown.
bool finestraCoperta(const QWidget& window);

}  // namespace orv::ui
