#pragma once

// The paper grain over the canvas background: one faint dot per cell of a 13-unit
// lattice, placed by a hash of the cell, so the same canvas always gets the same grain and
// the grain never moves with zoom.

#include <QSizeF>
#include <QString>

#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {

// "800x600_35_true": the whole width and height, the strength in hundredths and the
// background kind; pictures are cached under it.
QString grainPictureKey(QSizeF size, bool isLightBackground, double strength);

// The grain as a picture, recorded once per key and kept for the life of the program.
CanvasPicture buildGrainPicture(QSizeF size, bool isLightBackground, double strength);

// Draws the grain dots (strength 0..1).
void drawCanvasPaperGrain(Canvas& canvas, QSizeF size, bool isLightBackground, double strength);

}  // namespace orv
