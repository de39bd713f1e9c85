#pragma once

// The bold marks of course texts: each "**" opens or closes a bold piece.

#include <QString>
#include <vector>

namespace orv::ui {

struct PezzoGrassetto {
  QString testo;
  bool grassetto = false;
};
// The text cut at every "**": the 2nd, 4th, … pieces bold (an unpaired mark makes the rest
// bold; a leading one gives an empty plain first piece).
std::vector<PezzoGrassetto> testoConGrassetto(const QString& testo);
// A course text as rich text with its bold pieces extra bold, at that line height in
// percent; the pieces are escaped, so a text never turns into markup.
QString htmlConGrassetto(const QString& testo, int altezzaRiga = 155);

}  // namespace orv::ui
