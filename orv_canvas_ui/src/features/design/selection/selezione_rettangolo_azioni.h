#pragma once

// What a rectangle selection's clipboard does with whole elements: copying what a selection
// holds, pasting a clipboard into a layer, and mirroring a selection in place.

#include <QPointF>
#include <QSizeF>
#include <optional>

#include "orv_canvas_ui/src/features/design/selection/appunti_rettangolo.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"

namespace orv::ui {

// Where a pasted copy lands from where its content was copied.
inline constexpr QPointF kSpostamentoIncolla{24, 24};

// Copies of the selection's members, walking the layer's lists in order: strokes and
// machine strokes as new objects, images with new ids, texts with their own ids.
AppuntiRettangolo copiaSelezione(const SelezioneRettangolo& selezione, const DesignLayer& layer);
// Fresh copies of the clipboard, moved by (24, 24), appended above everything in the layer;
// images and texts get new ids. The clipboard is left as it was, so every paste of it lands
// at the same place. Answers the selection of what was pasted.
SelezioneRettangolo incollaNelLayer(const AppuntiRettangolo& appunti, DesignLayer& layer);
// Mirrors the held elements in place about the vertical line through the centre
// (`orizzontale`) or the horizontal one. Texts move only with a canvas size; their glyphs
// are not mirrored.
void specchiaSelezione(const SelezioneRettangolo& selezione, DesignLayer& layer,
                       std::optional<QSizeF> canvasSize, bool orizzontale, QPointF centro);

}  // namespace orv::ui
