#pragma once

// The scrolled body of a settings popup that rebuilds its rows from its state: a new body
// replaces the old one where the artist had scrolled to.

#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace orv::ui {

// A frameless vertical scroll area filling the owner.
QScrollArea* makeSettingsScroll(QWidget* owner);
// A fresh body with a tight column, 12 px free at its foot.
QVBoxLayout* newSettingsBody(QWidget*& body);
struct SettingsSection {
  QWidget* widget;
  QVBoxLayout* column;
};
// A section of a body, found by its object name, with a column of no margins or spacing.
SettingsSection newSettingsSection(QWidget* parent, const QString& name);
// Puts the body in, drops the old one later and keeps the scroll position.
void replaceSettingsBody(QScrollArea* scroll, QWidget* body);

}  // namespace orv::ui
