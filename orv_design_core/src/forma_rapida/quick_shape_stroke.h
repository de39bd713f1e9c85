#pragma once

// New strokes laid along a recognised quick shape: for a brush, and for the tattoo
// machine by running the needle sampler along the outline at a steady pace.

#include <QString>
#include <cstdint>

#include "orv_design_core/src/brushes/tattoo_machine_settings.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/painter_rules/tattoo_machine_sampler.h"
#include "orv_design_core/src/pen_input/quick_shape_geometry.h"

namespace orv {

DrawStrokePtr quickShapeStroke(const QString& brushId, bool pressureWidth, quint32 color,
                               const QuickShapeGeometry& geometry, double wetMix);

// nowUs: the current time, which starts the sampler's clock and gives the stroke's seed.
DrawStrokePtr quickShapeMachineStroke(const TattooMachineSettings& settings,
                                      const QuickShapeGeometry& geometry, std::int64_t nowUs,
                                      TattooMachineSampler::UniformRandom random = {});

}  // namespace orv
