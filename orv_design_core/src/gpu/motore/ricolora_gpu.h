#pragma once

// Recolouring painted ink inside a bucket region: the seed and line colours measured from
// a layer's pixels, the colour matrix that moves the seed colour to the fill colour while
// the line colour stays, its drawing, and the one place a finished fill stroke reaches a
// layer's ink.

#include <QImage>
#include <QPainterPath>
#include <array>

#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/records/gpu_layer_pixels.h"
#include "orv_design_core/src/gpu/motore/stamps/riempimento_gpu.h"
#include "orv_design_core/src/painter_rules/ricolora.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

class LivelloGpu;
class TelaGpu;

std::optional<Ricolora> ricoloraDaCampioni(const std::vector<GpuPointerSample>& campioni);
// Straight red, green, blue of the premultiplied BGRA pixel at byte `i`.
std::array<int, 3> _nonPremoltiplicato(const std::vector<std::uint8_t>& bgra, std::size_t i);
// None for a seed outside the image or of alpha 32 or less (a tap on empty ink fills).
std::optional<Ricolora> ricoloraDaPixel(const std::vector<std::uint8_t>& bgra, int width, int height, int x,
                                        int y, const MascheraRiempimento& mask);

// ricoloraSuTela on the engine's canvas: the ink image drawn at the origin, recoloured
// inside the path (anti-aliased) in place of what lies there.
void ricoloraSuTelaGpu(TelaGpu& tela, const GpuImage& ink, const QPainterPath& path, const Ricolora& ricolora,
                       const std::array<double, 4>& rgba);

// Recolours the layer's ink inside the fill when the stroke carries recolour data, else
// paints the fill under the layer's lines; `ora`: the layer's ink as it stands, when the CPU
// holds it (the fill then reads nothing back).
void riempiSuInchiostro(LivelloGpu& livello, int width, int height,
                        const std::vector<GpuPointerSample>& campioni, const std::array<double, 4>& rgba,
                        const GpuLayerPixels* ora = nullptr);

}  // namespace orv
