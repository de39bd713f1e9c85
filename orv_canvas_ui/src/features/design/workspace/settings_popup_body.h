#pragma once

// The scrolled body of a settings popup that rebuilds its rows from its state: a new body
// replaces the old one where the artist had scrolled to.

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace orv::ui {

// A frameless vertical scroll area filling the owner.
QScrollArea* makeSettingsScroll(QWidget* owner);
// A fresh body with a tight column, 12 px free at its foot.
QVBoxLayout* newSettingsBody(QWidget*& body);
// Puts the body in, drops the old one later and keeps the scroll position.
void replaceSettingsBody(QScrollArea* scroll, QWidget* body);

}  // namespace orv::ui
