#pragma once

// AtlanteIsole: a mesh's UV islands numbered (1..254, in the order of their first triangle)
// and rasterised into a 512 × 512 grid of the texture (0 no island, 255 two or more), to
// tell which island a texture point lies on and whether a disc around it stays on one, and
// to trace one island's outline at 2048 texels as a clip. One atlas per uv list, cached
// while that list lives; a mesh of more than 254 islands has none, nor one whose triangles
// pile up past the work bound below.

#include <QPainterPath>
#include <QPointF>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/maglia_glb.h"

namespace orv {

class AtlanteIsole {
 public:
  static constexpr int kLato = 512;
  static constexpr int kLatoContorno = 2048;
  // The work of an atlas is bounded by the cells its triangles' boxes span: the grid at most
  // kStratiGriglia times over, and an outline at 2048 texels kStratiContorno times over,
  // beside kLavoroPerTriangolo cells per triangle. Past it a mesh has no atlas (its
  // triangles pile up on the texture far beyond any unwrap), and an outline is the one of
  // its grid cells instead (512 steps, without the mask).
  static constexpr std::int64_t kStratiGriglia = 8;
  static constexpr std::int64_t kStratiContorno = 1;
  static constexpr std::int64_t kLavoroPerTriangolo = 16;
  using Maschera = std::shared_ptr<const std::vector<std::uint8_t>>;

  // None without texture coordinates or triangles, or with more than 254 islands (tried
  // again at every call).
  static std::shared_ptr<const AtlanteIsole> di(const MagliaGlb& maglia);
  // The atlas of a uv and an index list; none past 254 islands.
  static std::shared_ptr<const AtlanteIsole> costruisci(const ListaMaglia<float>& uvs,
                                                        const ListaMaglia<std::int32_t>& indices);

  // The grid value under a texture point; 0 off the grid.
  int isolaIn(QPointF uv) const;
  static bool vera(int isola) { return isola >= 1 && isola <= 254; }
  // Whether the disc of uv radius `raggio` around the point touches no island but `isola`
  // (false past 32 cells of radius).
  bool soloSu(QPointF uv, int isola, double raggio) const;
  // The island's outline in texels of a 2048 × 2048 texture, even-odd, only over the
  // triangles whose mask byte is 1 when a mask is given; null when there is none. Cached,
  // per mask while the mask lives.
  std::shared_ptr<const QPainterPath> contorno(int isola, const Maschera& maschera = nullptr) const;

  const std::vector<std::uint8_t>& griglia() const { return griglia_; }
  // One island number per triangle.
  const std::vector<std::uint8_t>& isoleDeiTriangoli() const { return isoleDeiTriangoli_; }
  // The cells visited so far, to build it and to trace its outlines.
  std::int64_t lavoro() const { return lavoro_; }

 private:
  AtlanteIsole() = default;
  using Contorni = std::map<int, std::shared_ptr<const QPainterPath>>;
  std::shared_ptr<const QPainterPath> traccia(int isola, const std::vector<std::uint8_t>* maschera) const;
  QPainterPath dallaGriglia(int isola) const;

  std::vector<std::uint8_t> griglia_;
  std::weak_ptr<const std::vector<float>> uvs_;
  std::weak_ptr<const std::vector<std::int32_t>> indices_;
  std::vector<std::uint8_t> isoleDeiTriangoli_;
  mutable Contorni contorni_;
  mutable std::int64_t lavoro_ = 0;
  mutable std::map<std::weak_ptr<const std::vector<std::uint8_t>>, Contorni, std::owner_less<>> perMaschera_;
};

}  // namespace orv
