#pragma once

// The rounded text chips of the bars over the canvas, and their three looks.

#include <QString>
#include <QToolButton>

namespace orv::ui {

// Filled with the accent and white semi-bold text, lightly tinted, or plain.
enum class Evidenza { nessuna, piena, tinta };

void stileChip(QToolButton* chip, Evidenza evidenza);
// A text-only chip keyed by `key`.
QToolButton* chipDi(const QString& key, const QString& testo, QWidget* parent);

}  // namespace orv::ui
