#pragma once

// Baked layer ink as the bakes hand it over: an image of each layer's ink, the counts of
// what each image holds and its native pixels per sheet unit. The images are the caller's.

#include <QHash>
#include <QImage>
#include <QString>

#include "orv_design_core/src/painter_rules/layer_raster_bake.h"

namespace orv::ui {

struct InchiostroCotto {
  QHash<QString, QImage> cache;
  QHash<QString, LayerRasterBakeCursor> cursor;
  QHash<QString, double> scale;
};

}  // namespace orv::ui
