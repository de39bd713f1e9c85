#pragma once

// A drawn stroke: its samples, ink, brush and the per-stroke values a replay needs.
// Held by shared reference; copyWith says what a copy shares.

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/campioni_dal_vivo.h"
#include "orv_design_core/src/regolazioni_tratto.h"
#include "orv_design_core/src/seriale_unico.h"
#include "orv_design_core/src/stroke_point.h"
#include "orv_design_core/src/stroke_points.h"
#include "orv_design_core/src/zona_scelta.h"

namespace orv {

// A stroke seed from a time in microseconds: its low 31 bits, never negative.
std::int64_t semeDelTratto(std::int64_t nowUs);
// The seed of a stroke made now.
std::int64_t nuovoSemeDelTratto();

struct DrawStroke {
  // Edited in place by the editor; each change takes a new revision.
  StrokePoints points{};
  quint32 color = 0xFF000000;
  double width = 1;
  bool isEraser = false;
  bool softEraser = false;
  bool penSpeedOpacity = true;
  bool pressureWidth = false;
  // Decides the kind of stroke; "vector.classic" is the plain vector brush.
  std::optional<QString> brushId{};
  double smoothness = 0.5;
  double widthScale = 1;
  double opacityScale = 1;
  double wetMix = 0;
  // Seeds the random stamp jitter, so a replay lays the same marks.
  std::int64_t seed = nuovoSemeDelTratto();
  bool isMeasureQuote = false;
  std::optional<QString> etichettaMisura{};
  // Render hints, never stored: the stroke has a sample outside the sheet's escape
  // rectangle, and a rectangle selection has lifted it off the GPU layer.
  bool escapesSheet = false;
  bool liftedBySelection = false;
  std::shared_ptr<const CampioniDalVivo> vivo{};
  std::optional<int> aghi{};
  std::optional<double> pelle{};
  std::optional<double> agoPx{};
  bool dentroLaLinea = false;
  std::optional<ZonaScelta> zona{};
  std::optional<RegolazioniTratto> regolazioni{};
  // This very stroke; a copy is another stroke.
  SerialeUnico identita{};

  // The fields copyWith may replace; a left-out field keeps the source value.
  struct Modifiche {
    std::optional<std::vector<StrokePoint>> points{};
    std::optional<double> width{};
    std::optional<double> agoPx{};
    std::optional<bool> dentroLaLinea{};
    std::optional<ZonaScelta> zona{};
  };

  // A new stroke with a new point list (the same samples unless given); seed, live samples,
  // zone and adjustments are kept; the render hints start false.
  std::shared_ptr<DrawStroke> copyWith(const Modifiche& modifiche) const;
  std::shared_ptr<DrawStroke> copyWith() const;
};

using DrawStrokePtr = std::shared_ptr<DrawStroke>;

}  // namespace orv
