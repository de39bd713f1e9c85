#pragma once

// The smudge brush: each stamp redraws its quad in two passes (removing ink, then adding
// back the ink carried from the stroke's earlier stamps), reading a frozen clone of the
// layer's ink taken when the stroke began. Live into the layer's pending tiles, replayed
// onto its ink, and borrowed by the CPU painter through one process-wide slot.

#include <QImage>
#include <array>
#include <memory>
#include <vector>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/records/riferimento_grana.h"
#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"
#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"
#include "orv_design_core/src/painter_rules/sfumino_per_il_painter.h"
#include "orv_design_core/src/surface/canvas.h"

class QOpenGLShaderProgram;

namespace orv {

class LivelloGpu;
class PennelliCaricati;
class TelaGpu;
struct TrattoDaRigiocare;

// The smudge state of one live stroke; it owns the frozen source.
struct SfuminoDelTratto {
  // The layer's ink when the stroke's first smudge batch came, or none when it had none.
  GpuImage sorgente;
  // Every stamp of the stroke drawn so far, in order.
  std::vector<Timbro> storia;

  void libera();
};

// The 32 uniforms of stamp i of `tutti` in one pass (0 removes, 1 adds) over a source of
// the given size: the brush uniforms, the five earlier path points, the pass, the size.
std::array<float, 32> uniformiSfumino(const ConfigPennello& config, const std::vector<Timbro>& tutti,
                                      std::size_t i, int passo, int larghezza, int altezza);

// Draws the new stamps (the earlier ones are read, not drawn) with the program.
void disegnaSfumino(TelaGpu& tela, const std::vector<Timbro>& nuovi, const std::vector<Timbro>& precedenti,
                    const ConfigPennello& config, QOpenGLShaderProgram& programma, const GpuImage& sorgente);
// Adds the smudge of one live batch to the layer's pending tiles.
void sfumaDalVivo(LivelloGpu& livello, int w, int h, const std::vector<Timbro>& timbri,
                  const ConfigPennello& config, PennelliCaricati& pennelli, SfuminoDelTratto& stato);
// Replays a stored smudge stroke onto the layer's ink.
void sfumaRigioco(LivelloGpu& livello, int w, int h, const TrattoDaRigiocare& tratto,
                  PennelliCaricati& pennelli);

}  // namespace orv
