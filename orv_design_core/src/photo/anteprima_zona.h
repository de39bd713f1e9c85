#pragma once

// The photo-pro preview of the step whose zone is being painted: the image the step starts
// from, the step's adjustments over all of it (none when the step does not run), the zone's
// mask, and the picture shown, with the zone tinted over it while a zone tool is on. A new
// point recomposes only the box its mask changed; the pixels equal the whole render
// (`FotoPila::_zona`, then `PhotoZona::conZonaVisibile` with the whole mask).

#include <QImage>
#include <QRect>
#include <optional>

#include "orv_design_core/src/photo/maschera_della_zona.h"

namespace orv {

class AnteprimaZona {
 public:
  // Blurs on the CPU: it is made on a worker and kept on the user-interface thread.
  AnteprimaZona(QImage ingresso, std::optional<QImage> regolata, bool tinta);

  // The picture for this zone from now on; answers the box that changed.
  QRect aggiorna(const ZonaMaschera& zona);
  const QImage& immagine() const { return mostrata_; }
  const QImage& maschera() const { return maschera_.maschera(); }

 private:
  QImage ingresso_;
  std::optional<QImage> regolata_;
  bool tinta_;
  MascheraDellaZona maschera_;
  QImage composta_;
  QImage mostrata_;
};

}  // namespace orv
