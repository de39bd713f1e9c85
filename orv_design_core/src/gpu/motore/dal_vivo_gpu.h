#pragma once

// The live path of a stroke: each batch of stamps becomes tiles of one of the active layer's
// three piles (ink, coverage or laid coverage); at the stroke's end what the stroke left
// apart from the ink is merged into it.

#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <optional>
#include <vector>

#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"
#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"

namespace orv {

class LivelloGpu;
class MascheraDelRitaglio;
class PennelliCaricati;

// True when the layer now holds stroke coverage that must be merged at the stroke's end.
bool timbraDalVivo(LivelloGpu& livello, int w, int h, const std::vector<Timbro>& timbri,
                   const ConfigPennello& config, PennelliCaricati& pennelli);
QRectF doveCadono(const std::vector<Timbro>& timbri, const ConfigPennello& config);
// Draws inside the clip path; with `maschere`, the path's mask is kept there and reused.
void dentroIlRitaglio(TelaGpu& tela, const std::optional<QPainterPath>& ritaglio, const DisegnoGpu& disegno,
                      MascheraDelRitaglio* maschere = nullptr, QSize livello = {});
void fondiCopertura(LivelloGpu& livello, int w, int h);

}  // namespace orv
