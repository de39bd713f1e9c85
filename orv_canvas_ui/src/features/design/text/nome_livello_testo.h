#pragma once

// The name a text layer takes from its text: the first words, at most 24 characters, and
// when a layer follows its text rather than keeping a name chosen by hand.

#include <QSet>
#include <QString>
#include <optional>

namespace orv::ui {

struct NomeLivelloTesto {
  // The words of the text joined by single spaces while they fit 24 characters (a surrogate
  // pair is one), "…" marking what was cut; empty for a text of no words.
  static QString dalTesto(const QString& text);
  // The layer's new name, or none to keep `current`. A name outside the default names is
  // kept unless it was taken from the previous text; an empty name never replaces one.
  static std::optional<QString> nomeNuovo(const QString& current, const QSet<QString>& defaults,
                                          const QString& text, const std::optional<QString>& previous);
};

}  // namespace orv::ui
