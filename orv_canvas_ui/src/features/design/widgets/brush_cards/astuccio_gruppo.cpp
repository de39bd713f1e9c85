#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_gruppo.h"

#include <array>

namespace orv::ui {

using P = DesignBrushPreset;
using G = AstuccioGruppo;

QString astuccioGruppoNome(AstuccioGruppo gruppo) {
  static const std::array<const char*, 7> kNomi{"preferiti", "linee", "ombre", "riempire",
                                                "texture",   "aghi",  "miei"};
  return QString::fromLatin1(kNomi[static_cast<std::size_t>(gruppo)]);
}

AstuccioGruppo astuccioGruppoDelPreset(DesignBrushPreset preset) {
  switch (preset) {
    case P::airbrush:
    case P::charcoal:
    case P::lavaggio:
    case P::sumi:
    case P::sfumino:
    case P::puntini:
    case P::frusta:
      return G::ombre;
    case P::wetBrush:
    case P::watercolor:
    case P::secchiello:
      return G::riempire;
    case P::motivo:
    case P::schizzi:
    case P::graffio:
      return G::texture;
    default:
      return G::linee;
  }
}

std::optional<QString> astuccioDescrizioneChiave(DesignBrushPreset preset) {
  // By DesignBrushPreset in its declared order; none for the presets without a tile.
  static const std::array<const char*, kDesignBrushPresetCount> kNomi{
      nullptr,   "airbrush", "technical",  nullptr,    "inker",      "dryink",           "pencil_6b",
      "wet",     "charcoal", "watercolor", "lavaggio", "pennarello", "pennarello_pelle", "pennino",
      "puntini", "frusta",   "schizzi",    "graffio",  "sumi",       "motivo",           "secchiello",
      "sfumino"};
  const char* nome = kNomi[static_cast<std::size_t>(preset)];
  if (!nome) return std::nullopt;
  return QStringLiteral("design.astuccio_desc_") + QString::fromLatin1(nome);
}

}  // namespace orv::ui
