#include "orv_canvas_ui/src/features/mannequin/manichino_session_snapshot.h"

#include <exception>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// The stored image text after a snapshot: a none text keeps the stored one.
std::optional<QString> dopo(const std::optional<QString>& testo, const std::optional<QString>& ora) {
  return testo ? testo : ora;
}

// Whether writing the zones' numbers, path, images and body records would leave the
// session as it is.
bool comeOra(const ManichinoSessionState& ora, const ManichinoWorkspaceSnapshot& z,
             const std::optional<QString>& tatuaggio, const std::optional<QString>& foto,
             const std::optional<QString>& sovrapposta) {
  const std::optional<QString> tatuaggioDopo =
      tatuaggio ? tatuaggio : (z.clearRigTattoo && !z.rigTattoo ? std::nullopt : ora.rigTattooBase64);
  return ora.meshUsdzPath == z.meshUsdzPath && ora.rigActiveLayerIndex == z.rigActiveLayerIndex &&
         ora.meshActiveLayerIndex == z.meshActiveLayerIndex &&
         ora.meshOverlayCenterX == z.meshOverlayCenter.x() &&
         ora.meshOverlayCenterY == z.meshOverlayCenter.y() && ora.meshOverlayScale == z.meshOverlayScale &&
         ora.meshOverlayRotation == z.meshOverlayRotation && ora.meshOverlayDepth == z.meshOverlayDepth &&
         ora.rigDrawDepth == z.rigDrawDepth && ora.meshDrawDepth == z.meshDrawDepth &&
         ora.rigTattooBase64 == tatuaggioDopo && ora.meshPhotoBase64 == dopo(foto, ora.meshPhotoBase64) &&
         ora.meshOverlayBase64 == dopo(sovrapposta, ora.meshOverlayBase64) &&
         ora.rigUvStrokeMaps == z.rigUvStrokes && ora.meshUvStrokeMaps == z.meshUvStrokes &&
         ora.rigUvImageMaps == z.rigUvImages && ora.meshUvImageMaps == z.meshUvImages &&
         ora.rigAvvolgimenti == z.rigAvvolgimenti && ora.meshAvvolgimenti == z.meshAvvolgimenti;
}

}  // namespace

void manichinoSnapshotFromWorkspace(ManichinoSessionController& session,
                                    const ManichinoWorkspaceSnapshot& zones) {
  const bool rigCambiati = session.rigLayerCache().aggiorna(zones.rigLayers);
  const bool meshCambiati = session.meshLayerCache().aggiorna(zones.meshLayers);
  std::optional<QString> tattoo = session.rigTattooSlot().encode(zones.rigTattoo);
  std::optional<QString> photo = session.meshPhotoSlot().encode(zones.meshPhoto);
  std::optional<QString> overlay = session.meshOverlaySlot().encode(zones.meshOverlay);
  // Nothing changed the session since the last snapshot wrote it: the layer maps that are
  // the same need not go in again, and with nothing else changed there is nothing to write.
  const bool intatta = session.scrittoAl() == session.cambiamenti();
  if (intatta && !rigCambiati && !meshCambiati && comeOra(session.state(), zones, tattoo, photo, overlay))
    return;
  const auto mappe = [intatta](ManichinoLayerMaps& cache,
                               bool cambiati) -> std::optional<std::vector<JsonBox>> {
    if (intatta && !cambiati) return std::nullopt;
    return cache.mappe();
  };
  session.setState(session.state().copyWith({
      .meshUsdzPath = zones.meshUsdzPath,
      .rigLayerMaps = mappe(session.rigLayerCache(), rigCambiati),
      .meshLayerMaps = mappe(session.meshLayerCache(), meshCambiati),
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
  session.scrittoAl() = session.cambiamenti();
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
