#pragma once

// Layers drawn into one picture the size of their sheet, and the layer that holds such a
// picture in place of its own content.

#include <QImage>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_design_core/src/design_layer.h"

namespace orv::ui {

// The layers as the sheet shows them, on a transparent ground, `scale` pixels per unit;
// none for a sheet smaller than one pixel.
std::optional<QImage> mergedPicture(const std::vector<DesignLayerPtr>& layers, QSizeF sheet, int scale);

// A sheet-sized layer of one picture at the origin, with the source layer's name,
// visibility, opacity, blend, group and id.
DesignLayerPtr livelloDellaFoto(const DesignLayer& from, const QImage& picture, QSizeF size);

}  // namespace orv::ui
