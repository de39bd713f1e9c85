#include "orv_metal_canvas/src/metal_uv_paint_session.h"

#include <cstring>

#include "platform/src/json/json.h"

namespace orv::metal {

namespace {
template <typename T>
Json asBytes(const std::vector<T>& values) {
  std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return Json::binary(std::move(bytes));
}
}  // namespace

Json MetalCanvasMeshPaint::meshUpsert(MetalCanvasController& c, const std::vector<std::int32_t>& indices,
                                      const std::vector<float>& normals, const std::vector<float>& positions,
                                      const std::vector<float>& uvs) {
  return c.invokeCanvasMapCommand("meshUpsert", Json{{"meshId", kUvMeshId},
                                                     {"positions", asBytes(positions)},
                                                     {"normals", asBytes(normals)},
                                                     {"uvs", asBytes(uvs)},
                                                     {"indices", asBytes(indices)}});
}

Json MetalCanvasMeshPaint::bakeTargetImage(MetalCanvasController& c, std::int64_t targetId,
                                           std::vector<std::uint8_t> imageBytes,
                                           const std::vector<double>& projector, double opacity,
                                           bool diagnostics) {
  Json args{{"targetId", targetId},
            {"meshId", kUvMeshId},
            {"imageBytes", Json::binary(std::move(imageBytes))},
            {"projector", asBytes(projector)},
            {"opacity", opacity}};
  if (diagnostics) args["diagnostics"] = true;
  return c.invokeCanvasMapCommand("bakeTargetImage", std::move(args));
}

bool MetalUvPaintSession::setMesh(const std::vector<std::int32_t>& indices, const std::vector<float>& normals,
                                  const std::vector<float>& positions, const std::vector<float>& uvs) {
  const Json reply = MetalCanvasMeshPaint::meshUpsert(*controller_, indices, normals, positions, uvs);
  const auto ok = reply.find("ok");
  return ok != reply.end() && ok->is_boolean() && ok->get<bool>();
}

Json MetalUvPaintSession::bakeImage(std::vector<std::uint8_t> imageBytes,
                                    const std::vector<double>& projector, double opacity, bool diagnostics) {
  return MetalCanvasMeshPaint::bakeTargetImage(*controller_, targetId_, std::move(imageBytes), projector,
                                               opacity, diagnostics);
}

void MetalUvPaintSession::resetImages() {
  MetalCanvasController::processChannel().invokeMethod("bakeTargetReset", Json{{"targetId", targetId_}});
}

void MetalUvPaintSession::dispose() {
  if (released_) return;
  released_ = true;
  MetalCanvasController::processChannel().invokeMethod("bakeTargetDispose", Json{{"targetId", targetId_}});
  controller_->dispose();
}

}  // namespace orv::metal
