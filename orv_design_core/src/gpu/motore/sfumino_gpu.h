#pragma once

// The engine's smudge program as the CPU painter borrows it: one process-wide slot,
// empty until the engine has loaded the program.

#include <QImage>
#include <memory>
#include <vector>

#include "orv_design_core/src/canvas/canvas.h"
#include "orv_design_core/src/gpu/motore/timbri_del_tratto.h"

namespace orv {

class SfuminoPerIlPainter {
 public:
  virtual ~SfuminoPerIlPainter() = default;
  // Stamps the samples (pixels of the source) with the engine's smudge stamper at the
  // radius and draws each stamp's removal and adding passes onto the canvas, reading the
  // source; false when the samples give no stamp (nothing drawn).
  virtual bool disegna(Canvas& canvas, const std::vector<GpuPointerSample>& campioni, double raggio,
                       const QImage& sorgente) const = 0;
};

// The loaded program, or none.
std::shared_ptr<const SfuminoPerIlPainter> sfuminoPerIlPainter();
// Set by the engine once its smudge program loads (and by tests); none empties the slot.
void impostaSfuminoPerIlPainter(std::shared_ptr<const SfuminoPerIlPainter> programma);

}  // namespace orv
