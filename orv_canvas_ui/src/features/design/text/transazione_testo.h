#pragma once

// One open edit of one text: what the text was when it opened, the live text it watches,
// and what closing it records. A transform compares geometry within tolerance and keeps
// the content of the last committed copy; a property edit compares every field.

#include <QString>
#include <cstdint>
#include <optional>

#include "orv_design_core/src/text/text_element.h"

namespace orv::ui {

// A closed transaction: one future undo entry. The texts are values, never the live one.
struct EsitoTransazione {
  QString idTesto;
  QString layerId;
  int indice = 0;
  TextElement prima;
  TextElement dopo;
};

struct TransazioneTesto {
  // A burst of one property stays one transaction while its changes come under 400 ms apart.
  static constexpr std::int64_t kRafficaUs = 400000;

  TransazioneTesto(const TextElement* base, TextElementPtr vivo, int indice, QString layerId,
                   MotivoTransazione motivo, std::int64_t tempo);

  // Nothing worth recording changed since the opening.
  bool nulla() const;
  // The entry this transaction makes; none when nothing changed.
  std::optional<EsitoTransazione> chiudi() const;
  // The live text takes back every field it had at the opening; answers that copy.
  TextElement annulla();
  bool rafficaScaduta(std::int64_t tempo) const;

  QString idTesto;
  MotivoTransazione motivo;
  QString layerId;
  int indice;
  TextElement inizio;
  // The last committed copy of the same text; the content a transform keeps.
  std::optional<TextElement> base;
  TextElementPtr vivo;
  std::int64_t ultimoTocco;
};

}  // namespace orv::ui
