#pragma once

// An image placed on an engine layer.

#include <string>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/records/gpu_affine.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"

namespace orv {

struct ImmagineGpu {
  std::string id;
  GpuImage immagine;
  // Image pixels to canvas pixels.
  GpuAffine affine;
  double opacita = 1;
  OpGpu fusione = OpGpu::srcOver;
};

}  // namespace orv
