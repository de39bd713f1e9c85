#pragma once

// What a single tap of the select tool reaches: the topmost stroke within reach, the
// selection of one stroke or of a whole layer, the layer a tap may take, and the image two
// fingers take.

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"

namespace orv::ui {

// The topmost drawn stroke whose reach, max(10, width x widthScale x 0.8 + 4) document units
// whatever the zoom, holds the point; eraser strokes and strokes without points are passed.
DrawStrokePtr trattoToccato(const DesignLayer& layer, QPointF point);
bool toccaUnTratto(const DesignLayer& layer, QPointF point);
// The layer at the index is shown and an image or a stroke of it lies under the point.
bool toccaIlLayerAttivo(const std::vector<DesignLayerPtr>& layers, int index, QPointF point);
// The index itself while it is in range and that layer is shown.
std::optional<int> layerDaPrendereAlTocco(const std::vector<DesignLayerPtr>& layers, int index);
// The layer and that one stroke.
SelezioneRettangolo soloIlTratto(const DesignLayer& layer, const DrawStrokePtr& stroke);
// The topmost unlocked image under the centroid: off the sheets whatever it is, on a sheet
// only when it is the selected one.
ImageElementPtr immagineDaPrendereConDueDita(const std::vector<DesignLayerPtr>& layers, QPointF centroid,
                                             bool suUnFoglio, const std::optional<QString>& selectedImageId);
// The same layer and the very same members, in the same order.
bool stessaSelezione(const SelezioneRettangolo& a, const SelezioneRettangolo& b);

}  // namespace orv::ui
