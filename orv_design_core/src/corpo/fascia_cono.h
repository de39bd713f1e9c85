#pragma once

// A band round a tapered limb laid flat: as a straight strip when the taper is small,
// otherwise as the ring sector that develops the truncated cone; the sector's paper, and a
// straight picture strip bent into it.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/arto_cono_cm.h"

namespace orv {

// The girths at the band's top and bottom edge and its height, in cm; a measure that is
// not finite or not above 0 is 0.
struct FasciaMisure {
  double sopra = 0;
  double sotto = 0;
  double alt = 0;

  static FasciaMisure perCono(const ArtoConoCm& cono);
  double rastremazioneCm() const;
  // How far a straight strip would miss at each side.
  double scartoStrisciaDirittaCm() const;
  bool serveArco() const;
};

struct FasciaSviluppo {
  bool arco = false;
  // cm; 0 for a strip.
  double raggioInterno = 0;
  // cm; the band's height for a strip.
  double raggioEsterno = 0;
  // Radians; 0 for a strip.
  double angolo = 0;
  // Past a full turn the band cannot be laid flat.
  bool oltreIlGiro = false;
  bool strettaSopra = false;

  static FasciaSviluppo perMisure(const FasciaMisure& misure);
  // The development's extent in cm about the sector's centre.
  QRectF ingombroCm() const;
};

struct FoglioCono {
  FasciaMisure fascia;
  FasciaSviluppo sviluppo;
  QSizeF foglioCm;

  static FoglioCono perMisure(const ArtoConoCm& cono);
  bool adArco() const;
  bool valido() const;
  // The straight strip drawn before bending, at pxPerCm: the mean girth by the height.
  QSize strisciaPx(double pxPerCm) const;
};

// The triangles that bend a strip into the sector: positions in the development picture
// and the same vertices in the strip, both in pixels, 2 numbers a vertex.
struct FasciaMaglia {
  std::vector<float> xy;
  std::vector<float> uv;
  QSizeF dimensione;
};

FasciaMaglia maglieDelloSviluppo(QSizeF striscia, const FasciaSviluppo& sviluppo);
// The strip bent into the sector; nothing for a straight development, one past a full
// turn, or a strip not above 1 pixel on a side.
std::optional<QImage> componiFasciaArco(const QImage& striscia, const FasciaSviluppo& sviluppo);
// The strip as it lies on the paper: copied for a straight band, bent (and turned upside
// down when it narrows downwards) for an arc; nothing on paper that is not valid.
std::optional<QImage> apriStrisciaNelFoglio(const QImage& striscia, const FoglioCono& foglio);

}  // namespace orv
