#pragma once

// The project pictures' engine bake: the stroke layers of a stored project baked by a private
// engine canvas, for the preview renderer of the library, which the engine's host installs.

#include <qcoro/qcorotask.h>

#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/portfolio_project_preview.h"

namespace orv::ui {

// The layers baked at the export scale kept within 1 and the live canvas's scale at a pixel
// ratio of 2; none when the engine cannot bake them (no host, a size past the bake limits, a
// refused layer).
QCoro::Task<std::optional<PortfolioProjectPreview::RasterCaches>> cuociPerLAnteprima(
    QSizeF logical, std::vector<DesignLayerPtr> layers, ProjectBrushTable brushes, double anni,
    double exportScale);

}  // namespace orv::ui
