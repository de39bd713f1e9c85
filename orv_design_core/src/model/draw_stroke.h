#pragma once

// A drawn stroke: its samples, ink, brush and the per-stroke values a replay needs.
// Held by shared reference; copyWith says what a copy shares.

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/regolazioni_tratto.h"
#include "orv_design_core/src/model/campo_del_tratto.h"
#include "orv_design_core/src/model/stroke_point.h"
#include "orv_design_core/src/model/stroke_points.h"
#include "orv_design_core/src/model/zona_scelta.h"
#include "orv_design_core/src/pen_input/campioni_dal_vivo.h"
#include "orv_design_core/src/seriale_unico.h"

namespace orv {

// A stroke seed from a time in microseconds: its low 31 bits, never negative.
std::int64_t semeDelTratto(std::int64_t nowUs);
// The seed of a stroke made now.
std::int64_t nuovoSemeDelTratto();

// Edited in place by the editor. The samples and every stored field count their changes
// (StrokePoints, CampoDelTratto), so a save can tell that no stroke changed without
// reading one; the render hints are not stored and count nothing.
struct DrawStroke {
  // Each change takes a new revision.
  StrokePoints points{};
  CampoDelTratto<quint32> color = 0xFF000000;
  CampoDelTratto<double> width = 1;
  CampoDelTratto<bool> isEraser = false;
  CampoDelTratto<bool> softEraser = false;
  CampoDelTratto<bool> penSpeedOpacity = true;
  CampoDelTratto<bool> pressureWidth = false;
  // Decides the kind of stroke; "vector.classic" is the plain vector brush.
  CampoDelTratto<std::optional<QString>> brushId{};
  CampoDelTratto<double> smoothness = 0.5;
  CampoDelTratto<double> widthScale = 1;
  CampoDelTratto<double> opacityScale = 1;
  CampoDelTratto<double> wetMix = 0;
  // Seeds the random stamp jitter, so a replay lays the same marks.
  CampoDelTratto<std::int64_t> seed = nuovoSemeDelTratto();
  CampoDelTratto<bool> isMeasureQuote = false;
  CampoDelTratto<std::optional<QString>> etichettaMisura{};
  // Render hints, never stored: the stroke has a sample outside the sheet's escape
  // rectangle, and a rectangle selection has lifted it off the GPU layer.
  bool escapesSheet = false;
  bool liftedBySelection = false;
  CampoDelTratto<std::shared_ptr<const CampioniDalVivo>> vivo{};
  CampoDelTratto<std::optional<int>> aghi{};
  CampoDelTratto<std::optional<double>> pelle{};
  CampoDelTratto<std::optional<double>> agoPx{};
  CampoDelTratto<bool> dentroLaLinea = false;
  CampoDelTratto<std::optional<ZonaScelta>> zona{};
  CampoDelTratto<std::optional<RegolazioniTratto>> regolazioni{};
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
