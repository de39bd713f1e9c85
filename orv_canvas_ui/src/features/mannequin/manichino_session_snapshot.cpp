#include "orv_canvas_ui/src/features/mannequin/manichino_session_snapshot.h"

#include <array>
#include <exception>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/async.h"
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

namespace {

// One snapshot in three steps: what to encode, read off the section and the session's
// caches on the user-interface thread; the encoding, on any thread; the write, back on
// the user-interface thread.
struct PianoDelloSnapshot {
  std::shared_ptr<ManichinoSessionController> session{};
  ManichinoWorkspaceSnapshot zones{};
  std::uint64_t numero = 0;
  ManichinoLayerMaps::Piano rig{};
  ManichinoLayerMaps::Piano mesh{};
  // The images whose PNGs must be made; null where the slot's text serves.
  std::array<std::shared_ptr<const QImage>, 3> immagini{};
};

struct SnapshotCodificato {
  ManichinoLayerMaps::Codificato rig{};
  ManichinoLayerMaps::Codificato mesh{};
  std::optional<std::vector<JsonBox>> mappeRig{};
  std::optional<std::vector<JsonBox>> mappeMesh{};
  std::array<std::optional<ManichinoPngSlot::Png>, 3> png{};
};

std::array<ManichinoPngSlot*, 3> slotDelloSnapshot(ManichinoSessionController& session) {
  return {&session.rigTattooSlot(), &session.meshPhotoSlot(), &session.meshOverlaySlot()};
}

std::array<std::shared_ptr<const QImage>, 3> immaginiDelloSnapshot(const ManichinoWorkspaceSnapshot& z) {
  return {z.rigTattoo, z.meshPhoto, z.meshOverlay};
}

PianoDelloSnapshot preparaSnapshot(std::shared_ptr<ManichinoSessionController> session,
                                   ManichinoWorkspaceSnapshot zones) {
  PianoDelloSnapshot piano{.session = std::move(session), .zones = std::move(zones)};
  piano.numero = piano.session->prendiSnapshot();
  piano.rig = piano.session->rigLayerCache().prepara(piano.zones.rigLayers);
  piano.mesh = piano.session->meshLayerCache().prepara(piano.zones.meshLayers);
  const auto slot = slotDelloSnapshot(*piano.session);
  const auto immagini = immaginiDelloSnapshot(piano.zones);
  for (std::size_t i = 0; i < slot.size(); ++i) {
    if (slot[i]->daCodificare(immagini[i])) piano.immagini[i] = immagini[i];
  }
  return piano;
}

// Touches nothing but the plan's own copies and the immutable maps it shares.
SnapshotCodificato codificaSnapshot(ManichinoLayerMaps::Piano rig, ManichinoLayerMaps::Piano mesh,
                                    const std::array<std::shared_ptr<const QImage>, 3>& immagini) {
  SnapshotCodificato out{.rig = ManichinoLayerMaps::codifica(std::move(rig)),
                         .mesh = ManichinoLayerMaps::codifica(std::move(mesh))};
  if (out.rig.diverso()) out.mappeRig = out.rig.mappe();
  if (out.mesh.diverso()) out.mappeMesh = out.mesh.mappe();
  for (std::size_t i = 0; i < immagini.size(); ++i) {
    if (immagini[i]) out.png[i] = ManichinoPngSlot::codifica(*immagini[i]);
  }
  return out;
}

void scriviSnapshotOra(ManichinoSessionController& session, const ManichinoWorkspaceSnapshot& zones);

void scriviSnapshot(ManichinoSessionController& session, const ManichinoWorkspaceSnapshot& zones,
                    SnapshotCodificato c, std::uint64_t numero) {
  // A snapshot taken later wrote while this one was encoded: the session is newer.
  if (numero < session.snapshotScritto()) return;
  // One taken earlier wrote meanwhile: the maps this one was read against are gone, so
  // what it took is encoded again against the new ones.
  if (!session.rigLayerCache().attuale(c.rig) || !session.meshLayerCache().attuale(c.mesh)) {
    scriviSnapshotOra(session, zones);
    return;
  }
  session.snapshotScritto() = numero;
  session.rigLayerCache().adotta(c.rig);
  session.meshLayerCache().adotta(c.mesh);
  const bool rigCambiati = c.rig.diverso();
  const bool meshCambiati = c.mesh.diverso();
  const auto slot = slotDelloSnapshot(session);
  const auto immagini = immaginiDelloSnapshot(zones);
  std::array<std::optional<QString>, 3> testi;
  for (std::size_t i = 0; i < slot.size(); ++i) {
    testi[i] = c.png[i] ? slot[i]->adotta(immagini[i], std::move(*c.png[i])) : slot[i]->encode(immagini[i]);
  }
  auto& [tattoo, photo, overlay] = testi;
  // Nothing changed the session since the last snapshot wrote it: the layer maps that are
  // the same need not go in again, and with nothing else changed there is nothing to write.
  const bool intatta = session.scrittoAl() == session.cambiamenti();
  if (intatta && !rigCambiati && !meshCambiati && comeOra(session.state(), zones, tattoo, photo, overlay))
    return;
  const auto mappe = [intatta](
                         ManichinoLayerMaps& cache, bool cambiati,
                         std::optional<std::vector<JsonBox>>& fatte) -> std::optional<std::vector<JsonBox>> {
    if (intatta && !cambiati) return std::nullopt;
    if (fatte) return std::move(fatte);
    return cache.mappe();
  };
  session.setState(session.state().copyWith({
      .meshUsdzPath = zones.meshUsdzPath,
      .rigLayerMaps = mappe(session.rigLayerCache(), rigCambiati, c.mappeRig),
      .meshLayerMaps = mappe(session.meshLayerCache(), meshCambiati, c.mappeMesh),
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

void scriviSnapshotOra(ManichinoSessionController& session, const ManichinoWorkspaceSnapshot& zones) {
  const std::uint64_t numero = session.prendiSnapshot();
  ManichinoLayerMaps::Piano rig = session.rigLayerCache().prepara(zones.rigLayers);
  ManichinoLayerMaps::Piano mesh = session.meshLayerCache().prepara(zones.meshLayers);
  // The images go through their slots in the write.
  scriviSnapshot(session, zones, codificaSnapshot(std::move(rig), std::move(mesh), {}), numero);
}

}  // namespace

void manichinoSnapshotFromWorkspace(ManichinoSessionController& session,
                                    const ManichinoWorkspaceSnapshot& zones) {
  scriviSnapshotOra(session, zones);
}

QCoro::Task<> manichinoSnapshotOnWorker(std::shared_ptr<ManichinoSessionController> session,
                                        ManichinoWorkspaceSnapshot zones) {
  PianoDelloSnapshot piano = preparaSnapshot(std::move(session), std::move(zones));
  // Shared, so the job is copyable as the worker pool wants it.
  auto daFare = std::make_shared<std::pair<ManichinoLayerMaps::Piano, ManichinoLayerMaps::Piano>>(
      std::move(piano.rig), std::move(piano.mesh));
  auto lavoro = [daFare, immagini = piano.immagini] {
    return codificaSnapshot(std::move(daFare->first), std::move(daFare->second), immagini);
  };
  SnapshotCodificato codificato = co_await runOnWorker(std::move(lavoro));
  scriviSnapshot(*piano.session, piano.zones, std::move(codificato), piano.numero);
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
