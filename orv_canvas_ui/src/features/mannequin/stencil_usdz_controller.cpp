#include "orv_canvas_ui/src/features/mannequin/stencil_usdz_controller.h"

namespace orv::ui {

QCoro::Task<> StencilUsdzController::resetCamera() {
  co_return;
}

QCoro::Task<> StencilUsdzController::setContinuousRendering(bool) {
  co_return;
}

QCoro::Task<bool> StencilUsdzController::setBaseColorRgba(QByteArray, int, int) {
  co_return false;
}

QCoro::Task<bool> StencilUsdzController::bindPaintSurfaces(std::vector<std::int64_t>) {
  co_return false;
}

QCoro::Task<std::optional<StencilMeshData>> StencilUsdzController::fetchMeshData() {
  co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> StencilUsdzController::fetchBaseColorPng() {
  co_return std::nullopt;
}

QCoro::Task<std::optional<std::vector<double>>> StencilUsdzController::getDecalProjector() {
  co_return std::nullopt;
}

QCoro::Task<std::optional<std::vector<float>>> StencilUsdzController::mapPointsToUv(std::vector<float>) {
  co_return std::nullopt;
}

QCoro::Task<std::optional<PosaCorpo>> StencilUsdzController::posaOssa() {
  co_return std::nullopt;
}

QCoro::Task<std::optional<std::pair<CameraProspettica, QSizeF>>> StencilUsdzController::cameraProspettica() {
  co_return std::nullopt;
}

}  // namespace orv::ui
