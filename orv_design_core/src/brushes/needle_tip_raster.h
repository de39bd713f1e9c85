#pragma once

// Tip images of needle brushes: the cluster tip (one soft elliptical dot per needle of the
// bundle layout) and the GPU-footprint tip, both computed off the user-interface thread.

#include <qcoro/qcorotask.h>
#include <QImage>
#include <cstdint>
#include <vector>

#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

namespace orv {

// Raster side for a requested tip size: twice the size, kept to 256..512.
int needleClusterTipRasterPx(int requestedSize);

// RGBA bytes (white, straight alpha, row-major) of the cluster tip of a preset.
std::vector<std::uint8_t> needleClusterTipPixels(int side, TattooNeedlePreset preset);

// Wraps raw RGBA bytes of a square tip as an image the painters draw with.
QImage tipImageFromRgba(const std::vector<std::uint8_t>& rgba, int side);

QCoro::Task<QImage> makeNeedleClusterTipImage(int requestedSize, TattooNeedlePreset preset);
QCoro::Task<QImage> makeNeedleGpuFootprintTipImage(int requestedSize, TattooNeedlePreset preset);

}  // namespace orv
