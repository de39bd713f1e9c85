#pragma once

// Drawing the engine's document: layer after layer with opacity and blend, groups, clipping
// to the layer below, mask layers, placed images and the stroke in progress; and the two
// tools the whole engine uses, rendering a drawing into a new image and reading a layer
// back as bytes.

#include <QSizeF>
#include <optional>
#include <string>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/records/gpu_layer_pixels.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"

namespace orv {

class DocumentoGpu;
class LivelloGpu;
struct ImmagineGpu;

// A new w × h image holding what the drawing painted on a transparent start; none without
// OpenGL or for a size below 1.
GpuImage immagineDa(int w, int h, const DisegnoGpu& disegno);
// Composes one small image with the passo-th of the paints the editor's view and its live
// strokes draw their pieces and tiles with (source and source-over, nearest and bilinear,
// from images of power-of-two and of other sizes, and source-over through a colour matrix),
// so a software rasteriser builds its code for it ahead of the first stroke that needs it.
// False once passo is past the last paint.
bool riscaldaIComposti(int passo);
// riuso: the bytes of an earlier read no longer wanted; a read of the same size is written
// into them instead of a new, cleared buffer.
std::optional<GpuLayerPixels> leggiPixelLivello(const LivelloGpu& livello, int w, int h,
                                                std::vector<std::uint8_t> riuso = {});

void disegnaDocumento(TelaGpu& tela, const DocumentoGpu& documento, QSizeF size, std::optional<double> scala);
// The layers at positions da to a (not included) of the document's list, as the whole
// document draws them; a group open at the end is closed.
void disegnaLivelli(TelaGpu& tela, const DocumentoGpu& documento, QSizeF size, double scala, std::size_t da,
                    std::size_t a);
// Whether the document's drawing skips the layer (a mask, hidden, no opacity, nothing on it).
bool saltatoNelDocumento(const LivelloGpu& livello);
std::optional<std::string> passaAlGruppo(TelaGpu& tela, const std::optional<std::string>& gruppo,
                                         const LivelloGpu* livello, const QRectF& rettangolo);
void disegnaLivello(TelaGpu& tela, const LivelloGpu& livello, const QRectF& rettangolo, double scala);
void disegnaContenutoLivello(TelaGpu& tela, const LivelloGpu& livello, double scala = 1);
// Cuts the layer's mask out of what was drawn since the last isolated layer opened.
void applicaMaschera(TelaGpu& tela, const LivelloGpu& livello, const QRectF& rettangolo, double scala);
void disegnaImmaginiDelLivello(TelaGpu& tela, const LivelloGpu& livello);
void _disegnaImmagine(TelaGpu& tela, const ImmagineGpu& immagine, OpGpu op, double opacita);
void _disegnaInchiostro(TelaGpu& tela, const LivelloGpu& livello, double scala);
// What a paints survives only where the layer's images and b have coverage.
void dentroIlLivello(TelaGpu& tela, const LivelloGpu& livello, const DisegnoGpu& a, const DisegnoGpu& b);
// What a paints laid source-atop what the canvas holds: only where the layer's images and b
// have coverage, taking away as much of what lies there as a covers, so its alpha stays.
void sopraIlLivello(TelaGpu& tela, const LivelloGpu& livello, const DisegnoGpu& a, const DisegnoGpu& b);

}  // namespace orv
