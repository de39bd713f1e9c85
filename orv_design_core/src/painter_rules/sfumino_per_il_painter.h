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

// The loaded program, or none; on a thread that holds one (SfuminoFissato), that one.
std::shared_ptr<const SfuminoPerIlPainter> sfuminoPerIlPainter();
// Set by the engine when it readies its brushes (and by tests); none empties the slot.
void impostaSfuminoPerIlPainter(std::shared_ptr<const SfuminoPerIlPainter> programma);

// While alive, sfuminoPerIlPainter() on the thread that made it answers the given program
// (taken on the user-interface thread for a bake on a worker), none included.
class SfuminoFissato {
 public:
  explicit SfuminoFissato(std::shared_ptr<const SfuminoPerIlPainter> programma);
  ~SfuminoFissato();
  SfuminoFissato(const SfuminoFissato&) = delete;
  SfuminoFissato& operator=(const SfuminoFissato&) = delete;

 private:
  std::shared_ptr<const SfuminoPerIlPainter> programma_;
  bool prima_;
  std::shared_ptr<const SfuminoPerIlPainter> programmaPrima_;
};

}  // namespace orv
