#pragma once

// ToccoSullaVista: the hit-test index of one orthographic projection of a body, which finds
// the skin's texture coordinates under a view point. The visible triangles are listed in
// 6-pixel cells; a point tests only the triangles of its cell, and the nearest one wins.

#include <QPointF>
#include <QSizeF>
#include <array>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/camera_maglia.h"

namespace orv {

class ToccoSullaVista {
 public:
  static constexpr double kCella = 6;

  ToccoSullaVista(MagliaGlbPtr maglia, ProiezioneMagliaPtr proiezione, QSizeF vista);

  const MagliaGlbPtr& maglia() const { return maglia_; }
  const ProiezioneMagliaPtr& proiezione() const { return proiezione_; }
  int colonne() const { return colonne_; }
  int righe() const { return righe_; }

  // The mesh UV (0..1) under a view point, or nothing over the background.
  std::optional<QPointF> uvSotto(QPointF punto) const;
  // x, y pairs of view points → u, v, 1 per hit and 0, 0, 0 per miss.
  std::vector<float> mappa(const std::vector<float>& punti) const;

 private:
  MagliaGlbPtr maglia_;
  ProiezioneMagliaPtr proiezione_;
  int colonne_ = 1;
  int righe_ = 1;
  // Per cell, row-major: offsets into the projection's triangle list.
  std::vector<std::vector<std::int32_t>> celle_;
};

// u, v, 1 for every point that maps and 0, 0, 0 for the others; shared by the hit-test
// indexes of the body views.
template <typename Indice>
std::vector<float> mappaPunti(const Indice& indice, const std::vector<float>& punti) {
  const std::size_t n = punti.size() / 2;
  std::vector<float> uv(n * 3, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    if (const auto hit = indice.uvSotto(QPointF(punti[i * 2], punti[i * 2 + 1]))) {
      uv[i * 3] = float(hit->x());
      uv[i * 3 + 1] = float(hit->y());
      uv[i * 3 + 2] = 1.0f;
    }
  }
  return uv;
}

// The barycentric weights of p in a view triangle, or nothing when p lies outside it (a
// tolerance of 1e-4 keeps points on a shared edge) or the triangle has no area.
std::optional<std::array<double, 3>> pesiNelTriangolo(QPointF p, QPointF a, QPointF b, QPointF c);

// How many cells of that side cover a view side: at least 1.
int celleSulLato(double lato, double cella);

// The cells, clipped to the grid, that a triangle's view bounding box covers, as
// first column, last column, first row, last row; nothing when it lies off the grid.
std::optional<std::array<int, 4>> celleDelRiquadro(QPointF a, QPointF b, QPointF c, double cella, int colonne,
                                                   int righe);

}  // namespace orv
