#pragma once

// Layers drawn into one picture the size of their sheet, and the layer that holds such a
// picture in place of its own content.

#include <QImage>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

// The layers as the sheet shows them, on a transparent ground, `scale` pixels per unit;
// none for a sheet smaller than one pixel.
std::optional<QImage> mergedPicture(const std::vector<DesignLayerPtr>& layers, QSizeF sheet, int scale);

// The layer's own content alone: shown, at full strength, in no group and clipped to
// nothing, so that its opacity, blend and group act once on a picture that replaces it.
DesignLayerPtr contentOnly(const DesignLayer& layer);

// That content drawn at `size` logical units, one pixel a unit, on a transparent ground,
// with the live stroke over it when one is given; none under one pixel.
std::optional<QImage> layerPicture(const DesignLayer& layer, QSizeF size, double pixelsPerCm,
                                   DrawStrokePtr liveStroke = nullptr);

// A sheet-sized layer of one picture at the origin, with the source layer's name,
// visibility, opacity, blend, group and id.
DesignLayerPtr livelloDellaFoto(const DesignLayer& from, const QImage& picture, QSizeF size);

}  // namespace orv::ui
