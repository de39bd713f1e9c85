#pragma once

// The smudge program in C++ for the CPU painter, which runs no GLSL: the same two passes
// per stamp with the same arithmetic as "shaders/pennello_sfumino.frag", drawn through the
// canvas's destination-out and plus modes.

#include <QImage>
#include <vector>

#include "orv_design_core/src/gpu/motore/sfumino_gpu.h"
#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"
#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

// Draws the new stamps over the canvas (in its own units, whole pixels) reading the source.
void disegnaSfuminoSuTela(Canvas& canvas, const std::vector<Timbro>& nuovi,
                          const std::vector<Timbro>& precedenti, const ConfigPennello& config,
                          const QImage& sorgente);

class SfuminoGemelloCpu : public SfuminoPerIlPainter {
 public:
  // The brush the CPU painter's smudge strokes stamp with, at a radius.
  static ConfigPennello configPer(double raggio);

  bool disegna(Canvas& canvas, const std::vector<GpuPointerSample>& campioni, double raggio,
               const QImage& sorgente) const override;
};

}  // namespace orv
