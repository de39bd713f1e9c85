#include "orv_canvas_ui/src/features/design/screen/session/design_screen_mannequin.h"

#include <algorithm>
#include <exception>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/records/workshop_inline_image.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/mannequin/mannequin_json.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// While the editor is disposed the final save takes the session it held when the dispose
// began: the application's container may be gone by the time that save runs.
std::optional<ManichinoSessionState> currentManichinoSession(const DesignScreenState& s) {
  if (s._disposing && s._finalCapture) return s._finalCapture->manichinoSession;
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return std::nullopt;
  try {
    return container->read(manichinoSessionProvider);
  } catch (const std::exception&) {
    // A container being torn down may refuse the read: then there is no session to save.
    return std::nullopt;
  }
}

// The project's session, or the default one: a project without a session does not inherit
// the last project's, and one whose session cannot be read still opens. A mesh path
// outside the studio's mesh folders is dropped, and so is an AI item whose mesh lies there.
ManichinoSessionState readManichinoSession(const std::optional<JsonBox>& json) {
  if (!json || !(*json)->is_object()) return {};
  ManichinoSessionState session;
  try {
    session = ManichinoSessionState::fromJson(**json);
  } catch (const ManichinoSessionJsonError& e) {
    Logger::instance().print(QStringLiteral("manichino_sessione_illeggibile: ") +
                             QString::fromUtf8(e.what()));
    return {};
  }
  if (session.meshUsdzPath && !manichinoMeshPathAllowed(*session.meshUsdzPath, manichinoMeshFolders())) {
    Logger::instance().print(QStringLiteral("manichino_maglia_fuori_cartella: ") + *session.meshUsdzPath);
    session = session.copyWith({.clearMeshUsdz = true});
  }
  // The AI gallery's meshes follow the same rule: an item whose mesh lies elsewhere is dropped.
  std::vector<ManichinoAiMeshItem> voci;
  for (const ManichinoAiMeshItem& voce : session.aiItems) {
    if (manichinoMeshPathAllowed(voce.usdzPath, manichinoMeshFolders())) {
      voci.push_back(voce);
    } else {
      Logger::instance().print(QStringLiteral("manichino_maglia_fuori_cartella: ") + voce.usdzPath);
    }
  }
  if (voci.size() != session.aiItems.size()) session = session.copyWith({.aiItems = std::move(voci)});
  return session;
}

// The watch of the section's session, gone with the editor.
struct SessioneSeguita {
  ProviderSubscription watch;
};

}  // namespace

MannequinWorkshopRecord DesignScreenMannequin::_encodeMannequinWorkshopRecord(
    std::vector<ImageLeftOut>* leftOut) const {
  MannequinWorkshopRecord r;
  r.activeLayerIndex = s_._doc().mannequinActiveLayerIndex();
  r.displayMode = s_._mannequinDisplayMode == MannequinDisplayMode::statue ? QStringLiteral("statue")
                                                                           : QStringLiteral("human");
  r.skinToneId = s_._mannequinBodyId;
  r.viewMode =
      s_._mannequinViewMode == MannequinViewMode::hdReference ? QStringLiteral("hd") : QStringLiteral("rig");
  r.projectDesign = s_._mannequinShowsProjectDesign;
  r.pose = mannequinPoseToJson(s_._mannequinPose);
  r.shape = mannequinBodyShapeToJson(s_._mannequinBodyShape);
  r.camera = mannequinCameraToJson(s_._mannequinCamera);
  if (s_._mannequinScanPhoto) {
    const WorkshopInlineImage png = encodeWorkshopInlineImage(*s_._mannequinScanPhoto);
    r.scanPhotoBase64 = png.base64;
    if (png.tooLarge && leftOut) {
      leftOut->push_back({QStringLiteral("scan:%1").arg(s_._mannequinScanPhoto->cacheKey()),
                          S::current()->t(QStringLiteral("design.mannequin_scan_photo"))});
    }
  }
  r.scan3dResults = s_._mannequinScan3dResults;
  const auto& layers = s_._doc().mannequinLayers()->items();
  if (!layers.empty()) {
    for (const Json& layer : OrvCanvasProjectCodec::encodeLayers(layers)) r.layers.push_back(layer);
  }
  if (const std::optional<ManichinoSessionState> session = currentManichinoSession(s_)) {
    r.overlaySession = session->toJson();
  }
  return r;
}

void DesignScreenMannequin::_restoreMannequinWorkshop(const std::optional<MannequinWorkshopRecord>& record) {
  if (!record) return;
  if (!record->layers.empty()) {
    std::vector<DesignLayerPtr> layers = OrvCanvasProjectCodec::decodeLayers(Json(record->layers));
    if (!layers.empty()) {
      const int last = static_cast<int>(layers.size()) - 1;
      s_._doc().setMannequinLayers(std::make_shared<std::vector<DesignLayerPtr>>(std::move(layers)));
      s_._doc().setMannequinActiveLayerIndex(
          static_cast<int>(std::clamp<qint64>(record->activeLayerIndex, 0, last)));
    }
  }
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed()) {
    container->notifier(manichinoSessionProvider)->setState(readManichinoSession(record->overlaySession));
  }
  s_._mannequinDisplayMode = record->displayMode == QLatin1String("statue") ? MannequinDisplayMode::statue
                                                                            : MannequinDisplayMode::human;
  s_._mannequinBodyId = record->skinToneId;
  s_._mannequinViewMode =
      record->viewMode == QLatin1String("hd") ? MannequinViewMode::hdReference : MannequinViewMode::rig;
  s_._mannequinShowsProjectDesign = record->projectDesign;
  if (record->pose) {
    if (std::optional<MannequinPose> pose = mannequinPoseFromJson(**record->pose)) s_._mannequinPose = *pose;
  }
  if (record->shape) {
    if (std::optional<MannequinBodyShape> shape = mannequinBodyShapeFromJson(**record->shape))
      s_._mannequinBodyShape = *shape;
  }
  if (record->camera) {
    if (std::optional<MannequinCamera> camera = mannequinCameraFromJson(**record->camera))
      s_._mannequinCamera = *camera;
  }
  const std::int64_t now = s_._timers().nowMicros();
  s_._mannequinScan3dResults = record->scan3dResults;
  for (Scan3dResultRecord& sr : s_._mannequinScan3dResults) sr.readyAtMs = readyAtMsOr(sr.readyAtMs, now);
  s_._mannequinScanPhoto.reset();
  if (record->scanPhotoBase64) s_._mannequinScanPhoto = decodeWorkshopInlineImage(*record->scanPhotoBase64);
  _invalidateMannequinProjectPreview();
}

void DesignScreenMannequin::_invalidateMannequinProjectPreview() {
  s_._mannequinProjectPreview.reset();
}

bool DesignScreenMannequin::_sessioneHaLavoro() const {
  const std::optional<ManichinoSessionState> session = currentManichinoSession(s_);
  return session && session->haLavoro();
}

void DesignScreenMannequin::_seguiLaSessione() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  std::shared_ptr<SessioneSeguita> seguita = editorSideRecord<SessioneSeguita>(s_);
  DesignScreenState* state = &s_;
  seguita->watch = container->watch(manichinoSessionProvider,
                                    [state, alive = s_._aliveToken()](const ManichinoSessionState&) {
                                      if (!alive.isAlive() || state->_disposing || state->_loadPending)
                                        return;
                                      DesignScreenDrafts(*state).scheduleDraftAutoSave();
                                    });
}

}  // namespace orv::ui
