#pragma once

// The client of a native UV paint session, which bakes decals into a body mesh's skin
// texture. No platform here offers one: create always answers none, so the mannequin keeps
// its in-process painting. The calls are what such a host would receive.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/json/json_fwd.h"

namespace orv::metal {

inline constexpr const char* kUvMeshId = "__uv_mesh";

// The mesh half of the engine channel on a canvas client.
class MetalCanvasMeshPaint {
 public:
  static Json meshUpsert(MetalCanvasController& c, const std::vector<std::int32_t>& indices,
                         const std::vector<float>& normals, const std::vector<float>& positions,
                         const std::vector<float>& uvs);
  static Json bakeTargetImage(MetalCanvasController& c, std::int64_t targetId,
                              std::vector<std::uint8_t> imageBytes, const std::vector<double>& projector,
                              double opacity, bool diagnostics);
};

class MetalUvPaintSession {
 public:
  MetalUvPaintSession(MetalCanvasControllerPtr controller, std::int64_t targetId, std::int64_t surfaceA,
                      std::int64_t surfaceB)
      : controller_(std::move(controller)), targetId_(targetId), surfaceA_(surfaceA), surfaceB_(surfaceB) {}

  static std::optional<std::shared_ptr<MetalUvPaintSession>> create() { return std::nullopt; }

  std::int64_t targetId() const { return targetId_; }
  std::pair<std::int64_t, std::int64_t> surfaces() const { return {surfaceA_, surfaceB_}; }
  // True only when the host answers "ok": true.
  bool setMesh(const std::vector<std::int32_t>& indices, const std::vector<float>& normals,
               const std::vector<float>& positions, const std::vector<float>& uvs);
  Json bakeImage(std::vector<std::uint8_t> imageBytes, const std::vector<double>& projector, double opacity,
                 bool diagnostics = false);
  void resetImages();
  // Releases the target and the canvas, once.
  void dispose();

 private:
  MetalCanvasControllerPtr controller_;
  std::int64_t targetId_;
  std::int64_t surfaceA_;
  std::int64_t surfaceB_;
  bool released_ = false;
};

}  // namespace orv::metal
