#pragma once

// The controller of a native 3D body view (one per body zone of the mannequin workspace).
// No native view exists on this platform: the controller is never attached and every
// operation completes at once with its empty answer, which callers take to mean "no native
// view" and fall back to the in-process body view. Tests stand in for a native view by
// overriding the operations.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QSizeF>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "orv_design_core/src/corpo/camera_prospettica.h"
#include "orv_design_core/src/corpo/posa_corpo.h"
#include "orv_design_core/src/corpo/stencil_mesh_data.h"

namespace orv::ui {

class StencilUsdzController {
 public:
  virtual ~StencilUsdzController() = default;

  virtual QCoro::Task<> resetCamera();
  virtual QCoro::Task<> setContinuousRendering(bool on);
  // Raw RGBA of the body's base colour; false: not delivered.
  virtual QCoro::Task<bool> setBaseColorRgba(QByteArray rgba, int width, int height);
  // The UV paint session's surfaces (texture ids); false: not bound.
  virtual QCoro::Task<bool> bindPaintSurfaces(std::vector<std::int64_t> superfici);
  virtual QCoro::Task<std::optional<StencilMeshData>> fetchMeshData();
  virtual QCoro::Task<std::optional<QByteArray>> fetchBaseColorPng();
  virtual QCoro::Task<std::optional<std::vector<double>>> getDecalProjector();
  // View points (x, y pairs) to texture coordinates, 3 per point.
  virtual QCoro::Task<std::optional<std::vector<float>>> mapPointsToUv(std::vector<float> punti);
  virtual QCoro::Task<std::optional<PosaCorpo>> posaOssa();
  virtual QCoro::Task<std::optional<std::pair<CameraProspettica, QSizeF>>> cameraProspettica();
  void detach() { collegato_ = false; }

  bool collegato() const { return collegato_; }

 private:
  // Whether a native view is bound; never on this platform.
  bool collegato_ = false;
};

}  // namespace orv::ui
