#pragma once

// StencilMeshData: the plain array form of a textured mesh the limb tools and the skin
// painting take, its lists shared with their source.

#include <cstdint>

#include "orv_design_core/src/corpo/maglia_glb.h"

namespace orv {

struct StencilMeshData {
  // 3 per vertex.
  ListaMaglia<float> positions;
  // 3 per vertex, or empty.
  ListaMaglia<float> normals;
  // 2 per vertex, or empty.
  ListaMaglia<float> uvs;
  // 3 per triangle.
  ListaMaglia<std::int32_t> indices;
  // The pixel size of the texture the uvs address.
  std::int64_t texWidth = 0;
  std::int64_t texHeight = 0;
};

// The mesh's lists, its uvs only when it has texture coordinates for every vertex.
StencilMeshData magliaComeStencil(const MagliaGlb& maglia, std::int64_t texWidth, std::int64_t texHeight);

// Arrays from outside made safe to use: normals or uvs of another vertex count dropped;
// with more than a tenth of the triangles naming a vertex that does not exist no triangle
// at all, otherwise only the good complete triangles.
StencilMeshData magliaCoerente(ListaMaglia<std::int32_t> indices, ListaMaglia<float> normals,
                               ListaMaglia<float> positions, std::int64_t texHeight, std::int64_t texWidth,
                               ListaMaglia<float> uvs);

}  // namespace orv
