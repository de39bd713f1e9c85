#pragma once

// Small body meshes built in code for the body view tests: flat quads facing +z (the
// viewer of a camera at yaw 0), each its own UV rectangle.

#include <array>
#include <vector>

#include "orv_design_core/src/corpo/maglia_glb.h"

namespace orv {

struct QuadDiProva {
  // Corners x0..x1 by y0..y1 at depth z; UVs u0..u1 by v0..v1.
  double x0, y0, x1, y1, z;
  double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

inline MagliaGlbPtr magliaDiQuadri(const std::vector<QuadDiProva>& quadri, bool conUv = true) {
  std::vector<float> p, uv;
  std::vector<std::int32_t> idx;
  for (const QuadDiProva& q : quadri) {
    const auto base = std::int32_t(p.size() / 3);
    const std::array<std::array<double, 4>, 4> angoli = {{{q.x0, q.y0, q.u0, q.v1},
                                                          {q.x1, q.y0, q.u1, q.v1},
                                                          {q.x1, q.y1, q.u1, q.v0},
                                                          {q.x0, q.y1, q.u0, q.v0}}};
    for (const auto& a : angoli) {
      p.insert(p.end(), {float(a[0]), float(a[1]), float(q.z)});
      uv.insert(uv.end(), {float(a[2]), float(a[3])});
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (!conUv) uv.clear();
  return MagliaGlb::crea(p, {}, uv, idx, std::nullopt, std::nullopt, conUv);
}

// A torso (2 × 2 in three strips, UV left half: x maps to u = (x + 1) / 4) and an arm in
// front of its middle strip (0.4 wide at z 0.5, UV right half).
inline MagliaGlbPtr bracioDavantiAlTorso() {
  return magliaDiQuadri({{-1, -1, -0.2, 1, 0, 0, 0, 0.2, 1},
                         {-0.2, -1, 0.2, 1, 0, 0.2, 0, 0.3, 1},
                         {0.2, -1, 1, 1, 0, 0.3, 0, 0.5, 1},
                         {-0.2, -1, 0.2, 1, 0.5, 0.5, 0, 1, 1}});
}

}  // namespace orv
