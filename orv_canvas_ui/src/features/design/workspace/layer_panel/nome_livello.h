#pragma once

// What the artist sees of a layer's name: the names the program writes itself (the
// numbered layer word, "Testo", the " copy" suffix) in the current language, and the name
// of a layer made from an imported photo.

#include <QString>

namespace orv::ui {

QString nomeLivelloMostrato(const QString& name);
// The file name without its extension, unless it is a camera or machine name: then the
// word for image.
QString nomeLivelloDaFoto(const QString& fileName);

}  // namespace orv::ui
