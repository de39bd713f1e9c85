#pragma once

// Redrawing a stroke from the samples it was drawn with live, re-posed to where the
// stroke is now; the caller falls back to the stroke's points when this gives none.

#include <QPointF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/draw_stroke.h"

namespace orv {

// The first, middle (count / 2) and last point; none for no points.
std::optional<std::vector<QPointF>> puntiDiRiferimento(const std::vector<QPointF>& punti);
// The stroke's live samples posed on the present reference points.
std::optional<std::vector<double>> colpiPerIlRidisegno(const DrawStroke& stroke,
                                                       const std::optional<std::vector<QPointF>>& presenti,
                                                       const std::optional<QSizeF>& limite = std::nullopt);
// x and y of the first live sample.
std::optional<QPointF> primoColpoDelVivo(const DrawStroke& stroke);

}  // namespace orv
