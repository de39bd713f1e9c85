#pragma once

// Where an adjustment step applies: strokes painted on the photo in normalised
// coordinates (0..1 across its width and height, before rotation and mirroring), their
// stored form, and the mask image they rasterise to.

#include <QImage>
#include <QPointF>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv {

// Stored as its index: a brush adds, an eraser removes, a contour adds its inside.
enum class ZonaTipo { pennello, gomma, contorno };

// The zone brush's tool; not stored. `nessuno`: the zone is not being painted.
enum class ZonaStrumento { nessuno, pennello, gomma };

struct ZonaTratto {
  ZonaTipo tipo = ZonaTipo::pennello;
  std::vector<QPointF> punti;
  // Brush radius as a fraction of the image width.
  double raggio = 0.04;
  // One pen pressure per point; only pen strokes of the retouch tools record them.
  std::optional<std::vector<double>> pressioni;

  // The point appended, and its pressure when the stroke records pressures.
  ZonaTratto conPunto(QPointF point, double pressure = 1) const;

  // "t", "r", "p" (coordinates to 4 decimals), "q" (pressures to 2 decimals) when present.
  Json toJson() const;
  // None unless an object with "t" an integer 0..2 and "p" a list with at least one pair.
  static std::optional<ZonaTratto> fromJson(const Json& value);

  // Exact: points and pressures compared as numbers.
  friend bool operator==(const ZonaTratto& a, const ZonaTratto& b);
};

struct ZonaMaschera {
  // In painting order.
  std::vector<ZonaTratto> tratti;
  // The mask starts fully selected.
  bool invertita = false;
  // Edge softness as a fraction of the image width.
  double morbidezza = 0.02;

  // Selects nothing: not inverted and nothing but eraser strokes.
  bool nulla() const;
  ZonaMaschera conTratto(ZonaTratto stroke) const;
  // The last stroke replaced (while it grows); appended when there is none.
  ZonaMaschera conUltimo(ZonaTratto stroke) const;
  ZonaMaschera copyWith(std::vector<ZonaTratto> strokes) const;

  // White where selected, alpha the coverage, softened by a Gaussian of sigma
  // `sigmaMorbidezza` when that is 0.3 or more.
  QImage rasterizza(int width, int height) const;
  double sigmaMorbidezza(int width) const { return morbidezza * width / 2; }

  Json toJson() const;
  static ZonaMaschera fromJson(const Json& value);

  friend bool operator==(const ZonaMaschera&, const ZonaMaschera&) = default;
};

}  // namespace orv
