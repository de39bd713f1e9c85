#pragma once

// The engine's side of the filtered view of zoomed-out images (the averaged view is in
// media_dell_immagine.h): it loads the filtered-view program and draws the average.

#include <QPointF>
#include <memory>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/media_dell_immagine.h"

namespace orv {

class TelaGpu;

// Loads "shaders/vista_filtrata.frag" once (a failed load is tried again at the next call)
// and fills the slot; the program, or none.
std::shared_ptr<const ProgrammaVistaFiltrata> caricaVistaFiltrata();

// The engine's averaged view: draws the image (top-left at offset, drawing coordinates)
// source-over, each output pixel the mean of a lato x lato square of it, through the
// filtered-view program. One program serves every image (its inputs are set per draw), so
// there are no per-image instances to dispose. False, drawing nothing, while the program is
// not loaded or does not compile here.
bool disegnaMediaGpu(TelaGpu& tela, const GpuImage& image, QPointF offset, double lato);

}  // namespace orv
