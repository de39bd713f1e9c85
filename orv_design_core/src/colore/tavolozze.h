#pragma once

// Colour codes, palettes with their JSON and text forms, recent colours and the main
// colours of an image.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv {

// "#" and the low 24 bits as six upper-case hex digits; alpha is ignored.
QString codiceColore(quint32 argb);

// Reads "#RRGGBB", "RRGGBB", "#RGB" or "RGB" (either case, white space around allowed)
// as an opaque colour.
std::optional<quint32> coloreDaCodice(const QString& text);

// The recent colours after using a colour: that colour made opaque first, no
// duplicates, at most 8.
std::vector<quint32> conUltimoColore(const std::vector<quint32>& recenti, quint32 colore);

// A named list of opaque colours.
struct Tavolozza {
  QString id;
  QString nome;
  std::vector<quint32> colori;

  // {"id", "nome", "colori": ["#RRGGBB", ...]}
  Json toJson() const;
  // Nothing unless "id" and "nome" are strings and "colori" is a list; colours that do
  // not read are skipped.
  static std::optional<Tavolozza> daJson(const Json& value);

  friend bool operator==(const Tavolozza&, const Tavolozza&) = default;
};

// The two palettes a new palette store starts with, new objects on every call.
std::vector<Tavolozza> tavolozzeDiPartenza();

// The shareable text form: "Name: ", "Columns: 8", "#", then one "RRR GGG BBB\t#RRGGBB"
// line per colour; every line ends in "\n".
QString tavolozzaInTesto(const Tavolozza& tavolozza);

// Reads the text form (and looser hand-written lists of decimal or hex colours); nothing
// when no colour reads.
std::optional<Tavolozza> tavolozzaDaTesto(const QString& testo, const QString& id);

// Up to six main colours of straight RGBA pixels (median cut over about 40,000 sampled
// pixels of alpha 128 or more), darkest first; empty when no pixel qualifies.
std::vector<quint32> coloriPrincipali(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace orv
