#pragma once

// What the AI features receive of a selection: the padded crop of its bounds on the canvas,
// that crop taken from a raster of the canvas, the one plain image that can stand for the
// selection, and a layer holding only what the selection took.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"
#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

// The bounds grown by 4 % of their longer side on every side and clipped to the canvas;
// none for missing, empty or non-finite bounds, or when less than 1 x 1 is left.
std::optional<QRectF> ritaglioPerAi(const std::optional<QRectF>& bounds, QSizeF canvasSize);

// The crop's pixels of a raster of the whole canvas, copied without filtering; the raster's
// width over the canvas width scales both axes. At least 1 x 1.
QImage ritagliaDalFoglio(const QImage& raster, QSizeF canvasSize, const QRectF& crop);

// The selection's single image when the selection holds nothing else and the image is
// upright, unflipped and has its pixels in memory; none otherwise.
ImageElementPtr immagineSolaDellaSelezione(const std::optional<SelezioneRettangolo>& selection,
                                           const DesignLayer& layer);

// A layer to be drawn, never added: the source's name, id, opacity, blend and kind, and the
// elements the selection holds in layer order, shared with the document.
DesignLayerPtr soloLaSelezione(const SelezioneRettangolo& selection, const DesignLayer& layer);

}  // namespace orv::ui
