#pragma once

// The groups the brush case sorts brushes into, and the group and description of each
// built-in preset.

#include <QString>
#include <optional>

#include "orv_design_core/src/brushes/design_brush_factory.h"

namespace orv::ui {

enum class AstuccioGruppo { preferiti, linee, ombre, riempire, texture, aghi, miei };

// "linee"; its chip text is "design.astuccio_gruppo_" and the name.
QString astuccioGruppoNome(AstuccioGruppo gruppo);

AstuccioGruppo astuccioGruppoDelPreset(DesignBrushPreset preset);
// "design.astuccio_desc_" and a short name; none for the classic pen and pressure width.
std::optional<QString> astuccioDescrizioneChiave(DesignBrushPreset preset);

}  // namespace orv::ui
