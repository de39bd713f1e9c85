#pragma once

// Pictures made from a layer's pixels read back from the GPU engine.

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <functional>
#include <optional>

#include "orv_design_core/src/gpu/motore/records/gpu_layer_pixels.h"

namespace orv::ui {

// The pixels (blue, green, red, alpha bytes, premultiplied) as a picture of their size;
// none when the byte count does not match the size.
std::optional<QImage> immagineDaPixelGpu(const GpuLayerPixels& pixels);

// The pixels' picture with `paint` drawing over it in logical units of `size`; the result
// keeps the pixels' resolution.
std::optional<QImage> curvaDaPixelGpu(const GpuLayerPixels& pixels, QSizeF size,
                                      const std::function<void(QPainter&, QSizeF)>& paint);

}  // namespace orv::ui
