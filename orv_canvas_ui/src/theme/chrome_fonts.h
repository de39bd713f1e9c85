#pragma once

// The fonts the studio ships among its assets (fonts/): Inter, the family its theme and
// texts name, in the weights the chrome uses; DejaVu Sans for the letters Inter lacks; and
// a symbol face. Together they hold every glyph the chrome draws, its icons drawn as text
// included, so no control shows an empty box and every system draws the same letters.

#include <QString>
#include <QStringList>

namespace orv::ui {

// The shipped font files, as asset keys, in the order their families are tried.
const QStringList& chromeFontFiles();

// Adds the shipped fonts to the application's fonts (the first call; later calls change
// nothing) and makes their families the application font's fallbacks. Returns the files
// that could not be loaded.
QStringList loadChromeFonts();

// loadChromeFonts in two halves, so a start reads and parses the files on a worker (Qt's
// font database is thread-safe) while it does other work: the files added, on any thread,
// once; then, on the user-interface thread before the first widget, their families made the
// fallbacks. useChromeFonts returns the files that could not be loaded.
struct ChromeFontsAdded {
  QStringList families;
  QStringList failed;
};
ChromeFontsAdded addChromeFontFiles();
QStringList useChromeFonts(ChromeFontsAdded added);

// The families a chrome text tries, glyph by glyph: the one asked for, then the shipped
// ones once they are loaded.
QStringList chromeFamilies(const QString& wanted);

}  // namespace orv::ui
