#pragma once

// A stroke confined to a chosen zone: while it runs, the layer shows its new ink inside the
// zone and its ink from before outside, blended across a soft rim; at the stroke's end the
// same blend is baked into the ink.

#include <optional>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"
#include "orv_design_core/src/model/zona_scelta.h"

namespace orv {

class LivelloGpu;

struct ZonaDelTratto {
  GpuImage inchiostroPrima;
  // Canvas size, opaque white inside, transparent outside, blurred over the rim.
  GpuImage maschera;

  void libera() {
    inchiostroPrima.reset();
    maschera.reset();
  }
};

// True when the layer's ink is now confined to a zone.
bool apriZonaDelTratto(LivelloGpu& livello, const std::optional<ZonaScelta>& zona, int w, int h);
GpuImage mascheraDellaZona(const ZonaScelta& zona, int w, int h);
void disegnaNellaZona(TelaGpu& tela, const ZonaDelTratto& zona, const DisegnoGpu& disegno);
GpuImage inchiostroNellaZona(const ZonaDelTratto& zona, const GpuImage& inchiostro, int w, int h);
void chiudiZonaDelTratto(LivelloGpu& livello, int w, int h);

}  // namespace orv
