#pragma once

// BordiDelleIsole: the border edges of a mesh's UV islands (vertex pairs used by exactly one
// triangle) and the thin strips a wrapped design paints just past them, so that it reaches
// a little beyond every island outline it covers. One table per index list, cached while
// that list lives.

#include <QImage>
#include <QPointF>
#include <cstdint>
#include <memory>
#include <vector>

#include "orv_design_core/src/corpo/maglia_glb.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

// One key per undirected vertex pair, exact for every pair of 32-bit indices.
std::uint64_t chiaveDelloSpigolo(std::int32_t a, std::int32_t b);

class BordiDelleIsole {
 public:
  explicit BordiDelleIsole(const ListaMaglia<std::int32_t>& indices);

  // The table of the mesh's index list, built once while that list lives.
  static std::shared_ptr<const BordiDelleIsole> di(const MagliaGlb& maglia);

  // Per border edge, in triangle order: its two ends, the opposite corner and its key.
  std::vector<std::int32_t> inizi;
  std::vector<std::int32_t> fini;
  std::vector<std::int32_t> opposti;
  std::vector<std::uint64_t> chiavi;

  // Paints the strips of one wrap: `vertici` the drawn triangles (3 vertex indices each);
  // per drawn corner a coordinate in `disegno` and a colour (ARGB, modulating the design);
  // `uvs` the mesh's. Each strip reaches 1.5 texels past both ends of its edge, 0.5 into its
  // triangle and 1.5 out; then, with a clearing paint, the strips of undrawn triangles and
  // every triangle of the mesh are cleared, so only the gaps between islands keep them. The
  // canvas is clear where the strips go: only the triangles that may reach a strip are cleared.
  // Nothing at all is drawn when no drawn triangle has a border edge.
  void dipingiIlMargine(Canvas& canvas, const std::vector<QPointF>& coordinateDisegno, const QImage& disegno,
                        const CanvasPaint& pitturaDisegno, const std::vector<float>& uvs,
                        const std::vector<std::uint32_t>& colori, int altezza, int larghezza,
                        const std::vector<std::int32_t>& vertici) const;

 private:
  std::weak_ptr<const std::vector<std::int32_t>> indices_;
};

}  // namespace orv
