#include "orv_design_core/src/model/corpo3d.h"

#include <QHashFunctions>
#include <algorithm>

namespace orv {

std::size_t hashCorpo3d(const Corpo3d& corpo, std::size_t seed) noexcept {
  return qHashMulti(seed, corpo.file, corpo.imbardata, corpo.inclinazione, corpo.zoom, corpo.cmPerUnita,
                    corpo.pxPerUnita, corpo.bloccata);
}

std::optional<QSizeF> misuraCm(const Corpo3d& corpo, QSizeF foto) {
  if (!(corpo.cmPerUnita > 0) || !(corpo.pxPerUnita > 0)) return std::nullopt;
  const double k = corpo.cmPerUnita / corpo.pxPerUnita;
  return QSizeF(foto.width() * k, foto.height() * k);
}

QSizeF misuraSulFoglio(const Corpo3d& corpo, QSizeF foto, QSizeF foglio, double pxPerCm) {
  if (const std::optional<QSizeF> cm = misuraCm(corpo, foto); cm && pxPerCm > 0) return *cm * pxPerCm;
  if (!(foto.width() > 0) || !(foto.height() > 0) || !(foglio.width() > 0) || !(foglio.height() > 0))
    return foto;
  const double scala = std::min(foglio.width() * 0.8 / foto.width(), foglio.height() * 0.8 / foto.height());
  return foto * scala;
}

}  // namespace orv
