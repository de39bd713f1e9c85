#pragma once

// A limb's skin unrolled round its axis into a flat picture at 40 pixels per centimetre
// (less when the picture would pass 4096 pixels on its longer side): the geometry of the
// development, and its drawing with the skin texture.

#include <QImage>
#include <QSizeF>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/analisi_arto.h"
#include "orv_design_core/src/corpo/ordine_di_stesura.h"
#include "platform/src/async.h"

namespace orv {

struct MagliaStesa {
  // 2 per vertex, 3 vertices per triangle, none shared: pixels from the development's
  // top-left.
  std::vector<float> xy;
  // 2 per vertex: the same vertex in the skin texture, in texture pixels.
  std::vector<float> uv;
  QSizeF dimensione{0, 0};
  std::int64_t triangoli = 0;
  // 40 times the factor by which a development too large was scaled down.
  double pxPerCm = 40;

  // The size in centimetres; zero when pxPerCm is not above 0.
  QSizeF dimensioneCm() const;
};

// Every triangle whose vertices lie between the two heights (and have texture positions)
// laid flat: its angle round the axis times the radius at its height across, its height
// stretched by the limb's slant down. The empty result when it cannot unroll.
MagliaStesa stendiArtoInPiano(const std::vector<AnelloArto>& anelli, const AsseArto& asse,
                              const std::vector<std::int32_t>& indices, const std::vector<float>& positions,
                              const std::vector<float>& uvs, QSizeF texture, double altezzaA,
                              double cmPerUnita, double altezzaDa);
MagliaStesa stendiSuOrdine(const OrdineDiStesura& ordine);
QCoro::Task<MagliaStesa> stendiFuoriDalFilo(OrdineDiStesura ordine);

// The development drawn with the skin (clamped at its edges), or in the solid skin tone
// without one; nothing for an empty development or one not above 1 pixel on a side.
std::optional<QImage> disegnaArtoSteso(const MagliaStesa& steso, const std::optional<QImage>& pelle);

namespace arto {
// The radius at a height from rings in increasing height, linear between them and held
// beyond the first and the last.
double raggioAllAltezza(const std::vector<AnelloArto>& anelli, double h);
}  // namespace arto

}  // namespace orv
