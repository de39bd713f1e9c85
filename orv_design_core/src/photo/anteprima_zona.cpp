#include "orv_design_core/src/photo/anteprima_zona.h"

#include <utility>

#include "orv_design_core/src/photo/photo_zona.h"

namespace orv {

AnteprimaZona::AnteprimaZona(QImage ingresso, std::optional<QImage> regolata, bool tinta)
    : ingresso_(ingresso.convertToFormat(QImage::Format_ARGB32_Premultiplied)),
      regolata_(std::move(regolata)),
      tinta_(tinta),
      maschera_(ingresso_.size(), MascheraDellaZona::Sfocatura::cpu) {}

QRect AnteprimaZona::aggiorna(const ZonaMaschera& zona) {
  const bool first = composta_.isNull();
  const QRect box = maschera_.aggiorna(zona);
  const QImage& mask = maschera_.maschera();
  if (first) {
    composta_ = regolata_ ? PhotoZona::componi(ingresso_, *regolata_, mask, 1) : ingresso_;
    mostrata_ = tinta_ ? PhotoZona::conZonaVisibile(composta_, mask) : composta_;
    return QRect(QPoint(0, 0), ingresso_.size());
  }
  if (box.isEmpty()) return box;
  const QImage maskPart = mask.copy(box);
  if (regolata_)
    incollaInImmagine(composta_, PhotoZona::componi(ingresso_.copy(box), regolata_->copy(box), maskPart, 1),
                      box.topLeft());
  if (tinta_)
    incollaInImmagine(mostrata_, PhotoZona::conZonaVisibile(composta_.copy(box), maskPart), box.topLeft());
  else
    mostrata_ = composta_;
  return box;
}

}  // namespace orv
