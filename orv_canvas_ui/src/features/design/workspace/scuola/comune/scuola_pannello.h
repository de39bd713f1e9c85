#pragma once

// What the learning panes share: their words from the string table, a colour written for a
// style sheet, a plain-text label, and the white card with a light rule border they sit on.

#include <QString>
#include <cstdint>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

class QLabel;
class QWidget;

namespace orv::ui {

// The text of that key in the current language, with its values set in.
QString testoScuola(const QString& chiave, const StringParams& valori = {});

// The colour as "#rrggbb" (its alpha left out).
QString nomeColoreScuola(std::uint32_t argb);

// A label that shows its text as it is, never as markup, wrapped over its lines.
QLabel* etichettaScuola(const QString& nome, const QString& stile, QWidget* parent);

// Paints the rounded white card with a light rule border over the whole widget.
void dipingiPannello(QWidget& widget);

}  // namespace orv::ui
