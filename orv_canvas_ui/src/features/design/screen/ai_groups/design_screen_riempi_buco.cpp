#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_riempi_buco.h"

#include <exception>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/features/design/ai/compose_payload.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/screen/images/screen_image_pose.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/riempi_buco.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString testoRiempi(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

std::optional<QString> livelloDi(DesignScreenState& s, const QString& imageId) {
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s)._findImageOwner(imageId);
  if (!owner || !owner->layer) return std::nullopt;
  return owner->layer->id;
}

void mettiPixel(DesignScreenState& s, const QString& imageId, const QImage& pixels) {
  const ImageElementPtr image = DesignScreenImageHelpers(s)._findImageById(imageId);
  if (!image) return;
  DesignScreenCommandHost(s).mutate([&] { image->image = pixels; });
  if (const std::optional<QString> layer = livelloDi(s, imageId))
    DesignScreenImageRasterEdit(s)._refreshLayerAfterImagePixelEdit(*layer);
}

}  // namespace

QString promptRiempiBuco() {
  return QStringLiteral(
      "Remove the spot inside the masked area and fill it with the surrounding skin, matching its tone, "
      "texture and light. Do not add anything new.");
}

QCoro::Task<> DesignScreenRiempiBuco::_riempiBuco() {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  FotoProSession& session = s._fotoProSession;
  const std::optional<QString> imageId = DesignScreenFotoPro(s)._fotoProImmagineId();
  const ImageElementPtr image = imageId ? DesignScreenImageHelpers(s)._findImageById(*imageId) : nullptr;
  if (!image || !image->image) co_return;
  if (!session.zona || session.zona->nulla() || cambiata(session)) co_return;
  const ZonaMaschera zona = *session.zona;
  const QString id = *imageId;
  setBusy(session, true);
  std::optional<QByteArray> foto, maschera;
  try {
    const QImage scaled = PhotoGpu::downscaled(*image->image, kLatoInvio);
    foto = uiImageToPngBytes(scaled);
    maschera = uiImageToPngBytes(mascheraPerRiempire(zona, scaled.width(), scaled.height()));
  } catch (...) {
    if (s._mounted()) setBusy(session, false);
    throw;
  }
  setBusy(session, false);
  if (!s._mounted() || !foto || !maschera) co_return;
  DesignScreenImageRasterEdit(s)._onSelectionRasterMode(SelectionRasterMode::none);
  DesignScreenLayout(s)._snack(testoRiempi("design.foto_riempi_in_corso"), 3, true);
  const QStringList encoded =
      AiUploadImage::tuttiBase64PerInvio({*foto, *maschera}, QStringLiteral("riempi_buco"));
  if (!s._mounted() || encoded.size() != 2) co_return;
  ProviderContainer* container = s._container();
  const ImageGenTier tier = container->notifier(editorImageGenProvider)->state().imageGen.tier;
  const Json payload = costruisciPayloadCompose(
      tierFieldsOf(s, tier),
      std::vector<AiComposeImmagine>{AiComposeImmagine{aiComposeRoleWire(AiComposeRole::soggetto),
                                                       testoRiempi("design.foto_riempi_buco"), encoded[0]}},
      promptRiempiBuco(), {.maskBase64 = encoded[1]});
  DesignScreenState* screen = &s;
  const AliveToken alive = s._aliveToken();
  TurnoCompose h;
  h.onFatto = [screen, alive, id, zona](const AiJobState& job) {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenRiempiBuco(*screen)._posaNelBuco(
                                         id, job.imageUrl.value_or(QString()), zona));
  };
  h.onFallito = [screen, alive](const AiJobState& job) {
    if (alive.isAlive())
      DesignScreenLayout(*screen)._snack(
          testoRiempi("design.componi_err_generic",
                      {{QStringLiteral("code"), job.error.value_or(QStringLiteral("?"))}}),
          4);
  };
  h.onErrore = [screen, alive](const AiJobErrore& error) {
    if (alive.isAlive()) avvisoErroreAi(*screen, error);
  };
  // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
  AiComposeInvio invio{promptRiempiBuco(), QStringLiteral("modifica"), tier};
  auto send =
      DesignScreenComponi(s)._inviaTurnoCompose(std::move(invio), testoRiempi("design.foto_riempi_buco"),
                                                std::move(h), payload, QStringLiteral("riempi_buco:") + id);
  co_await std::move(send);
}

QCoro::Task<> DesignScreenRiempiBuco::_posaNelBuco(QString imageId, QString url, ZonaMaschera zona) {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  if (url.isEmpty()) co_return;
  const ImageElementPtr image = DesignScreenImageHelpers(s)._findImageById(imageId);
  if (!image || !image->image) co_return;
  const AliveToken alive = s._aliveToken();
  const std::optional<QImage> loaded = co_await immagineDelRisultato(s, url);
  if (!alive.isAlive() || !loaded) co_return;
  const ImageElementPtr now = DesignScreenImageHelpers(s)._findImageById(imageId);
  if (!now || !now->image) co_return;
  const QImage before = *now->image;
  const QImage after = incollaNelBuco(before, *loaded, zona);
  mettiPixel(s, imageId, after);
  const ImageRasterPose pose = poseOf(*now);
  DesignScreenState* screen = &s;
  DesignScreenImageCommit(s)._commitImageRasterHistory(
      after, pose, before, pose, imageId,
      [screen, alive, imageId, after] {
        if (alive.isAlive()) mettiPixel(*screen, imageId, after);
      },
      [screen, alive, imageId, before] {
        if (alive.isAlive()) mettiPixel(*screen, imageId, before);
      });
  if (const std::optional<QString> layer = livelloDi(s, imageId)) {
    DesignScreenRaster(s)._invalidateLayerCache(*layer, true);
    DesignScreenImageRasterEdit(s)._refreshLayerAfterImagePixelEdit(*layer);
  }
  DesignScreenDrafts(s).scheduleDraftAutoSave();
  DesignScreenLayout(s)._snack(testoRiempi("design.foto_riempi_fatto"), 3, true);
}

}  // namespace orv::ui
