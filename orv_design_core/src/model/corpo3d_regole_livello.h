#pragma once

// Where a 3D body layer may go: it stays the bottom layer of its sheet, under the designs
// drawn for the body.

#include "orv_design_core/src/model/design_layer.h"

namespace orv {

// Whether moving the layer at `from` to `to` keeps the body layer at the bottom; true for
// a `from` outside the list.
bool spostamentoConCorpo3d(const DesignLayerList& layers, int from, int to);

// The body picture of a body layer: its first image carrying a body record; none for any
// other layer kind.
ImageElementPtr immagineCorpo3d(const DesignLayer& layer);
// Makes the layer a body layer, which is a reference layer.
void faiLivelloCorpo3d(DesignLayer& layer);

}  // namespace orv
