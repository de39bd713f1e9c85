#pragma once

// A small software rasteriser for textured triangle meshes (image warps, deformation
// grids, body views): per-pixel texture coordinates with bilinear sampling, so a mesh
// shows no seams between its triangles.

#include <QImage>
#include <QRect>
#include <QTransform>

#include "orv_design_core/src/surface/canvas.h"

namespace orv {

// Draws the mesh source-over into target (Format_ARGB32_Premultiplied). toTarget maps
// mesh positions to target pixel coordinates; texture coordinates are texture pixels
// (texel centres at +0.5), read past the edges by the mesh's tile modes. Vertex colours
// modulate the texels; a mesh without texture coordinates is drawn in its colours, or in
// plainArgb (straight) without them, and one with texture coordinates needs its texture. A pixel is drawn
// when its centre lies inside a triangle; shared edges follow the top-left rule, so neighbouring triangles
// cover each pixel once. Pixels outside clip (target pixels) are left alone; an empty clip means the whole
// target.
void rasteriseTexturedTriangles(QImage& target, const QTransform& toTarget, const CanvasVertices& mesh,
                                const QImage& texture, bool bilinear, float opacity, QRect clip = QRect(),
                                uint32_t plainArgb = 0xFF000000);

// Makes clear every pixel of target (Format_ARGB32_Premultiplied) whose centre lies inside one
// of the mesh's triangles, by the same rule as the draw above; pixels outside clip are left alone.
void clearTriangles(QImage& target, const QTransform& toTarget, const CanvasVertices& mesh,
                    QRect clip = QRect());

// Whether every pixel the mesh's triangles cover (by the rule above, within clip) is clear in target.
bool trianglesCoverOnlyClearPixels(const QImage& target, const QTransform& toTarget,
                                   const CanvasVertices& mesh, QRect clip = QRect());

// Whether every pixel the draw above lays with these arguments is opaque (or, for a texture
// coordinate that is not a number, left alone), so that drawing it over any pixels gives what
// drawing it onto clear ones and laying that on top gives.
bool drawsOnlyOpaquePixels(const CanvasVertices& mesh, const QImage& texture, float opacity);

// The premultiplied texel at a texture coordinate, read past the edges by the tile modes.
uint32_t sampleTexture(const QImage& texture, double u, double v, bool bilinear,
                       CanvasTileMode tileX = CanvasTileMode::clamp,
                       CanvasTileMode tileY = CanvasTileMode::clamp);

}  // namespace orv
