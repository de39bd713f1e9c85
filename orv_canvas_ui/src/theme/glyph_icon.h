#pragma once

// Icons drawn from a character of the chrome's fonts, as the toolbars draw theirs, for the
// places that take a QIcon (popup titles): the studio ships no icon theme.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace orv::ui {

// The glyph in the application font and its shipped fallbacks, in `colour` (black unless
// told) on transparent, on a square of `side` pixels. A null icon when a character of it is
// in none of those fonts or it draws no ink, so a missing glyph shows as no icon rather than
// as an empty box.
QIcon glyphIcon(const QString& glyph, int side = 17, const QColor& colour = Qt::black);

// Whether every character of `text` finds a glyph in `font` or one of its fallbacks.
bool hasEveryGlyph(const QString& text, const QFont& font);

}  // namespace orv::ui
