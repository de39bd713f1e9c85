#pragma once

// Where an adjustment step applies: strokes painted on the photo in normalised
// coordinates (0..1 across its width and height, before rotation and mirroring).

#include <QPointF>
#include <optional>
#include <vector>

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
  friend bool operator==(const ZonaTratto&, const ZonaTratto&) = default;
};

struct ZonaMaschera {
  // In painting order.
  std::vector<ZonaTratto> tratti;
  // The mask starts fully selected.
  bool invertita = false;
  // Edge softness as a fraction of the image width.
  double morbidezza = 0.02;
  friend bool operator==(const ZonaMaschera&, const ZonaMaschera&) = default;
};

}  // namespace orv
