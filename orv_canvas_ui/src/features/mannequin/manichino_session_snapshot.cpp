#include "orv_canvas_ui/src/features/mannequin/manichino_session_snapshot.h"

#include <exception>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::vector<JsonBox> encoded(const std::vector<DesignLayerPtr>& layers) {
  std::vector<JsonBox> out;
  for (const Json& layer : OrvCanvasProjectCodec::encodeLayers(layers)) out.emplace_back(layer);
  return out;
}

}  // namespace

void manichinoSnapshotFromWorkspace(ManichinoSessionController& session,
                                    const ManichinoWorkspaceSnapshot& zones) {
  std::vector<JsonBox> rigLayers = encoded(zones.rigLayers);
  std::vector<JsonBox> meshLayers = encoded(zones.meshLayers);
  std::optional<QString> tattoo = session.rigTattooSlot().encode(zones.rigTattoo);
  std::optional<QString> photo = session.meshPhotoSlot().encode(zones.meshPhoto);
  std::optional<QString> overlay = session.meshOverlaySlot().encode(zones.meshOverlay);
  session.setState(session.state().copyWith({
      .meshUsdzPath = zones.meshUsdzPath,
      .rigLayerMaps = std::move(rigLayers),
      .meshLayerMaps = std::move(meshLayers),
      .rigActiveLayerIndex = zones.rigActiveLayerIndex,
      .meshActiveLayerIndex = zones.meshActiveLayerIndex,
      .meshOverlayCenterX = zones.meshOverlayCenter.x(),
      .meshOverlayCenterY = zones.meshOverlayCenter.y(),
      .meshOverlayScale = zones.meshOverlayScale,
      .meshOverlayRotation = zones.meshOverlayRotation,
      .meshOverlayDepth = zones.meshOverlayDepth,
      .rigDrawDepth = zones.rigDrawDepth,
      .meshDrawDepth = zones.meshDrawDepth,
      .rigTattooBase64 = std::move(tattoo),
      .meshPhotoBase64 = std::move(photo),
      .meshOverlayBase64 = std::move(overlay),
      .rigUvStrokeMaps = zones.rigUvStrokes,
      .meshUvStrokeMaps = zones.meshUvStrokes,
      .rigUvImageMaps = zones.rigUvImages,
      .meshUvImageMaps = zones.meshUvImages,
      .rigAvvolgimenti = zones.rigAvvolgimenti,
      .meshAvvolgimenti = zones.meshAvvolgimenti,
      .clearMeshUsdz = !zones.meshUsdzPath,
      .clearRigTattoo = zones.clearRigTattoo && !zones.rigTattoo,
  }));
}

void restoreManichinoZoneSheets(ManichinoZoneSheets& sheets, const std::vector<JsonBox>& layerMaps,
                                int activeIndex) {
  if (layerMaps.empty()) return;
  try {
    Json list = Json::array();
    for (const JsonBox& layer : layerMaps) list.push_back(*layer);
    std::vector<DesignLayerPtr> layers = OrvCanvasProjectCodec::decodeLayers(list);
    if (layers.empty()) return;
    sheets.replaceLayers(std::move(layers), activeIndex);
  } catch (const std::exception& e) {
    Logger::instance().print(QStringLiteral("manichino restore layer failed: ") +
                             QString::fromUtf8(e.what()));
  }
}

}  // namespace orv::ui
