#pragma once

// Changing a layer's ink as a whole: replaying stored strokes onto it (consecutive plain
// strokes in one redraw, strokes that need the ink beneath them one at a time), redrawing
// it with something on top, laying a separately built stroke onto it, baking a content
// transform into it and rescaling it.

#include <optional>
#include <vector>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"

namespace orv {

class LivelloGpu;
class PennelliCaricati;

// False when a stroke names a kind without a loaded program (nothing drawn then).
bool rigiocaSuInchiostro(LivelloGpu& livello, int w, int h, const std::vector<TrattoDaRigiocare>& tratti,
                         PennelliCaricati& pennelli, double anni);
void disegnaSuInchiostro(LivelloGpu& livello, int w, int h, const DisegnoGpu& disegno);
void posaTrattoAParte(LivelloGpu& livello, int w, int h, const GpuImage& tratto,
                      const std::optional<std::array<double, 4>>& carta, bool dentro, double mix);
void cuociTrasformazione(LivelloGpu& livello, int w, int h);
void ridimensionaInchiostro(LivelloGpu& livello, int w, int h);

}  // namespace orv
