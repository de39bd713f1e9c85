#pragma once

// The texts of a rectangle selection: which texts a marquee takes, the bounds of what a
// selection holds, whether it still fits its layer, and the changes a selection transform
// makes to the texts it carries.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"

namespace orv::ui {

// As the two-argument pick, and with a canvas size also the texts at least 60 % inside by
// their turned box, leaving out the texts being edited.
SelezioneRettangolo sceltaNelRettangolo(std::optional<QSizeF> canvasSize, const DesignLayer& layer,
                                        const QRectF& rect, const std::set<QString>* inModifica);

// The four corners of the text's unrotated box for the canvas size, turned by its rotation
// about the box centre, from the top-left on.
std::vector<QPointF> angoliTesto(const TextElement& text, QSizeF canvasSize);

// The box around the members in the layer, grown by 2: samples of non-eraser strokes,
// needle hits, the turned corners of images and, with a canvas size, the turned boxes of
// texts. None when nothing counts.
std::optional<QRectF> limitiSelezione(const SelezioneRettangolo& selezione, const DesignLayer& layer,
                                      std::optional<QSizeF> canvasSize);

// Every member is still in the layer: strokes by identity, images and texts by id.
bool selezioneAncoraValidaIn(const SelezioneRettangolo& selezione, const DesignLayer& layer);
// The selection holds every stroke, machine stroke, image and text of the layer, and
// nothing else.
bool selezioneCopreTutto(const SelezioneRettangolo& selezione, const DesignLayer& layer);

// Scales a carried text by k about its box centre's image under the map.
void scalaTestoPreso(TextElement& text, QSizeF canvasSize, const std::function<QPointF(QPointF)>& mappa,
                     double k);
// Turns a carried text by the angle, moving its box centre by the map.
void giraTestoPreso(TextElement& text, QSizeF canvasSize, const std::function<QPointF(QPointF)>& mappa,
                    double angolo);

}  // namespace orv::ui
