#pragma once

// The geometry behind the 3D measuring tape: the limb's axis, 48 cross-sections with their
// girth, width and a smoothed outline, and the scale in centimetres per mesh unit that the
// readings of a real tape give, with how well they agree.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/analisi_arto.h"
#include "platform/src/async.h"

namespace orv {

struct SezioneMetro {
  // The cutting plane's height along the axis.
  double altezza = 0;
  // The total length of the cut.
  double giro = 0;
  // The cut's largest width over 36 directions.
  double larghezza = 0;
  // 64 points (x, y, z) of a smoothed outline of the cut.
  std::vector<float> anello;
};

struct GeometriaMetro {
  AsseArto asse;
  // In increasing height.
  std::vector<SezioneMetro> sezioni;
  // The end of the limb away from its widest section.
  std::int64_t base = 0;
  // The widest section (largest girth; the first of equals).
  std::int64_t largo = 0;

  bool vuota() const { return sezioni.size() < 2; }
  // The distance along the axis from the base section to the one at that index (clamped).
  double lunghezzaFino(std::int64_t indice) const;
  Vettore3 puntoDellAsse(double altezza) const;
};

// The three readings of a real tape, in cm: the base girth, the girth at the handle and
// the length from the base to the handle.
struct MisureMetro {
  std::optional<double> giroBase;
  std::optional<double> giroManiglia;
  std::optional<double> lunghezza;
};

struct ScalaMetro {
  // The mean ratio of the usable readings to their mesh values.
  double cmPerUnita = 0;
  // The largest miss in cm of a reading against its mesh value at that scale; 0 with one.
  double scarto = 0;
  std::int64_t misure = 0;
};

GeometriaMetro geometriaMetro(const std::vector<float>& positions, const std::vector<std::int32_t>& indices);
QCoro::Task<GeometriaMetro> geometriaMetroFuoriDalFilo(std::vector<float> positions,
                                                       std::vector<std::int32_t> indices);
// The zero scale for an empty geometry or no usable reading; readings not above 0 and
// sections of no girth are left out.
ScalaMetro scalaDalleMisure(const GeometriaMetro& geometria, std::int64_t maniglia,
                            const MisureMetro& letture);

}  // namespace orv
