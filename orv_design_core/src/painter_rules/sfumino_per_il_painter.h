#pragma once

// The smudge program's C++ twin as the CPU painter sees it: the engine fills the slot when
// it readies its brushes (and empties it should its smudge program not link), and the
// painter draws smudge strokes through it alike.

#include <QImage>
#include <memory>
#include <vector>

#include "orv_design_core/src/pen_input/gpu_pointer_sample.h"
#include "orv_design_core/src/surface/canvas.h"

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
// Set by the engine when it readies its brushes (and by tests); none empties the slot.
void impostaSfuminoPerIlPainter(std::shared_ptr<const SfuminoPerIlPainter> programma);

}  // namespace orv
