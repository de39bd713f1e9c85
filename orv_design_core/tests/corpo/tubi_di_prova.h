#pragma once

// Open-ended tubes and cones built in code along any axis, for the limb tests: `giri`
// vertices round, `file` rows along, radius from r0 at the start to r1 at the end, uvs
// running round (u) and along (v).

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace orv {

struct TuboDiProva {
  std::vector<float> positions;
  std::vector<float> uvs;
  std::vector<std::int32_t> indices;
};

inline std::array<double, 3> unitario(std::array<double, 3> v) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / l, v[1] / l, v[2] / l};
}

inline TuboDiProva tuboDiProva(std::array<double, 3> asse, std::array<double, 3> centro, double lunghezza,
                               double r0, double r1, int giri = 64, int file = 41) {
  const auto d = unitario(asse);
  const std::array<double, 3> g =
      std::abs(d[0]) < 0.5 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 1, 0};
  const auto e1 = unitario({d[1] * g[2] - d[2] * g[1], d[2] * g[0] - d[0] * g[2], d[0] * g[1] - d[1] * g[0]});
  const std::array<double, 3> e2{d[1] * e1[2] - d[2] * e1[1], d[2] * e1[0] - d[0] * e1[2],
                                 d[0] * e1[1] - d[1] * e1[0]};
  TuboDiProva t;
  for (int f = 0; f < file; ++f) {
    const double s = double(f) / (file - 1);
    const double h = (s - 0.5) * lunghezza;
    const double r = r0 + (r1 - r0) * s;
    for (int k = 0; k < giri; ++k) {
      const double a = 2 * std::numbers::pi * (k + 0.25) / giri;
      for (int q = 0; q < 3; ++q)
        t.positions.push_back(float(centro[q] + d[q] * h + r * (e1[q] * std::cos(a) + e2[q] * std::sin(a))));
      t.uvs.insert(t.uvs.end(), {float(double(k) / giri), float(s)});
    }
  }
  for (int f = 0; f + 1 < file; ++f)
    for (int k = 0; k < giri; ++k) {
      const std::int32_t a = f * giri + k, b = f * giri + (k + 1) % giri;
      const std::int32_t c = a + giri, e = b + giri;
      t.indices.insert(t.indices.end(), {a, b, e, a, e, c});
    }
  return t;
}

}  // namespace orv
