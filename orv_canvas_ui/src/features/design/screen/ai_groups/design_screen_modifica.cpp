#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_modifica.h"

#include <QUrl>
#include <exception>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/features/design/ai/compose_payload.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/ai/segni_modifica.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/componi_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_tools.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_apply.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_modifica_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/photo/riempi_buco.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString testoModifica(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

std::shared_ptr<ModificaNotifier> modifica(const DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return nullptr;
  return container->notifier(modificaProvider);
}

// The image's side of a replacement, put back by undo or again by redo.
struct LatoImmagine {
  QImage pixels;
  QPointF position;
  QSizeF size;
  std::optional<QString> url;
  std::optional<QString> aiJobId;
  std::optional<QString> aiSessionId;
};

void applicaLato(DesignScreenState& s, const QString& imageId, const LatoImmagine& side) {
  const ImageElementPtr image = DesignScreenImageHelpers(s)._findImageById(imageId);
  if (!image) return;
  DesignScreenCommandHost(s).mutate([&] {
    image->image = side.pixels;
    image->position = side.position;
    image->size = side.size;
    image->url = side.url;
    image->aiJobId = side.aiJobId;
    image->aiSessionId = side.aiSessionId;
  });
  if (const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s)._findImageOwner(imageId)) {
    DesignScreenRaster(s)._invalidateImageOnlyLayer(owner->layer->id);
    DesignScreenImageRasterEdit(s)._refreshLayerAfterImagePixelEdit(owner->layer->id);
  }
}

}  // namespace

std::shared_ptr<TextEditController> DesignScreenModifica::_modificaPrompt() const {
  return editorSideRecord<ComponiRecord>(s_)->modificaPrompt;
}

void DesignScreenModifica::_azzeraSegniModifica() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  container->notifier(segniModificaProvider)->cancellaTutti();
  container->notifier(zonaModificaProvider)->setState(ZonaMaschera{});
  container->notifier(segnaAccesoProvider)->setState(false);
  container->notifier(dipingiZonaAccesoProvider)->setState(false);
}

void DesignScreenModifica::_apriPannelloModifica() {
  const std::shared_ptr<ModificaNotifier> notifier = modifica(s_);
  if (!notifier) return;
  const ImageElementPtr image = DesignScreenSelezioneAlTocco(s_)._immagineDellaSelezione();
  if (!image) {
    DesignScreenSettingsAiCapture(s_)._snackSelectContentFirst();
    return;
  }
  const std::optional<AiOrigineRisultato> origin = DesignScreenComponi(s_)._origineAiDellImmagine(*image);
  const QString jobId = image->aiJobId ? *image->aiJobId : origin ? origin->jobId : image->id;
  const std::optional<QString> sessionId = image->aiSessionId ? image->aiSessionId
                                           : origin           ? origin->sessionId
                                                              : std::nullopt;
  _modificaPrompt()->setText(QString());
  _azzeraSegniModifica();
  ProviderContainer* container = s_._container();
  const ImageGenTier current = container->notifier(editorImageGenProvider)->state().imageGen.tier;
  notifier->apri(origin ? std::optional(origin->imageUrl) : std::nullopt, image->id, jobId,
                 origin ? origin->prompt.value_or(QString()) : QString(),
                 origin ? origin->refs : std::vector<AiComposeRef>{}, sessionId,
                 origin && origin->tier ? *origin->tier : current);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  if (sessionId && !sessionId->isEmpty()) startUnawaited(u"ZR Design: ", _caricaSessioneModifica(*sessionId));
}

QCoro::Task<> DesignScreenModifica::_caricaSessioneModifica(QString sessionId) {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) co_return;
  const std::shared_ptr<CanvasApi> api = container->read(canvasApiProvider);
  const std::shared_ptr<ModificaNotifier> notifier = modifica(s);
  const AliveToken alive = s._aliveToken();
  try {
    if (!api) throw std::runtime_error("no_backend");
    // The id came from the back end: it stays one segment of the path.
    // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
    const QString path =
        QStringLiteral("/compose/sessions/") + QString::fromLatin1(QUrl::toPercentEncoding(sessionId));
    auto get = api->get(path);
    const Json answer = co_await std::move(get);
    if (!alive.isAlive()) co_return;
    const Json session = answer.is_object() ? answer.value("session", Json()) : Json();
    notifier->sessioneLetta(session.is_object() ? AiComposeRef::listaDaJson(session.value("refs", Json()))
                                                : std::vector<AiComposeRef>{});
  } catch (...) {
    if (alive.isAlive()) notifier->sessionePersa();
  }
}

QCoro::Task<> DesignScreenModifica::_applyModifica() {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  const std::shared_ptr<ModificaNotifier> notifier = modifica(s);
  if (!notifier) co_return;
  const ModificaState state = notifier->state();
  if (!state.aperto || state.inCorso) co_return;
  const QString prompt = DesignScreenModifica(s)._modificaPrompt()->text().trimmed();
  if (prompt.isEmpty()) {
    DesignScreenLayout(s)._snack(testoModifica("design.modifica_no_prompt"));
    co_return;
  }
  const std::optional<QString> imageId = state.immagineId;
  const EsitoModifica esito = state.esito;
  const bool continua = state.puoContinuareLaSessione();
  const AliveToken alive = s._aliveToken();
  QList<QByteArray> bytes;
  QStringList roles, names;
  const ImageElementPtr image = imageId ? DesignScreenImageHelpers(s)._findImageById(*imageId) : nullptr;
  if (!continua) {
    // Awaited apart: g++ 12 frees a value awaited inside a conditional expression twice.
    std::optional<QByteArray> png;
    if (image) png = co_await DesignScreenAiTools(s)._pngDellImmagineSulFoglio(image);
    if (!alive.isAlive()) co_return;
    if (!png) {
      if (!image) DesignScreenLayout(s)._snack(testoModifica("design.estimate_canvas_image_unavailable"));
      co_return;
    }
    bytes.push_back(*png);
    roles.push_back(aiComposeRoleWire(AiComposeRole::soggetto));
    names.push_back(testoModifica("design.modifica_title"));
  }
  if (state.slotNuovo) {
    bytes.push_back(state.slotNuovo->bytes);
    roles.push_back(aiComposeRoleWire(state.slotNuovo->role));
    names.push_back(state.slotNuovo->name);
  }
  ProviderContainer* container = s._container();
  const std::optional<QImage> pixels = image ? image->image : std::nullopt;
  QString markup;
  const std::vector<SegnoModifica> segni = container->notifier(segniModificaProvider)->state();
  if (!segni.empty() && pixels)
    if (const std::optional<QByteArray> png = pngDeiSegni(segni, pixels->width(), pixels->height()))
      markup = AiUploadImage::base64PerInvio(*png, QStringLiteral("modifica_segni"));
  QString mask;
  std::optional<ZonaMaschera> zonaInviata;
  const ZonaMaschera zona = container->notifier(zonaModificaProvider)->state();
  if (!zona.nulla() && pixels) {
    if (const std::optional<QByteArray> png =
            uiImageToPngBytes(mascheraPerRiempire(zona, pixels->width(), pixels->height()))) {
      mask = AiUploadImage::base64PerInvio(*png, QStringLiteral("modifica_zona"));
      markup.clear();
      zonaInviata = zona;
    }
  }
  notifier->avviaTurno();
  const QStringList encoded = AiUploadImage::tuttiBase64PerInvio(bytes, QStringLiteral("modifica"));
  if (!alive.isAlive()) {
    notifier->turnoSospeso();
    co_return;
  }
  std::vector<AiComposeImmagine> images;
  for (int i = 0; i < bytes.size(); ++i) images.push_back({roles[i], names[i], encoded.value(i)});
  AiComposeExtra extra{.style = stileScelto(s), .maskBase64 = mask, .markupBase64 = markup};
  if (continua) {
    extra.sessionId = state.sessionId.value_or(QString());
    extra.useRefs = state.refsSpuntati;
    extra.baseResult = state.ultimoRisultato.value_or(QString());
  }
  const Json payload = costruisciPayloadCompose(tierFieldsOf(s, state.tier), images, prompt, extra);
  DesignScreenState* screen = &s;
  TurnoCompose h;
  h.onFatto = [screen, alive, notifier, imageId, esito, zonaInviata](const AiJobState& job) {
    notifier->chiudi();
    if (!alive.isAlive()) return;
    DesignScreenModifica modifica(*screen);
    modifica._azzeraSegniModifica();
    startUnawaited(u"ZR Design: ", modifica._applicaEsitoModifica(job, esito, imageId, zonaInviata));
  };
  esitiDelTurno(h, screen, alive, notifier);
  const QString tag = QStringLiteral("modifica:") + state.sessionId.value_or(QStringLiteral("nuova"));
  // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
  AiComposeInvio invio{prompt, QStringLiteral("modifica"), state.tier};
  auto send = DesignScreenComponi(s)._inviaTurnoCompose(
      std::move(invio), testoModifica("design.modifica_title"), std::move(h), payload, tag);
  co_await std::move(send);
}

QCoro::Task<> DesignScreenModifica::_applicaEsitoModifica(AiJobState job, EsitoModifica esito,
                                                          std::optional<QString> imageId,
                                                          std::optional<ZonaMaschera> zona) {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  if (!job.imageUrl || job.imageUrl->isEmpty()) co_return;
  if (esito == EsitoModifica::accanto || !imageId) {
    const AliveToken alive = s._aliveToken();
    // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
    auto add = DesignScreenSettingsAiApply(s)._addAiResultLayer(*job.imageUrl,
                                                                testoModifica("design.modifica_title"), true);
    co_await std::move(add);
    if (alive.isAlive()) DesignScreenLayout(s)._snack(testoModifica("design.modifica_done"), 3, true);
    co_return;
  }
  auto replace =
      DesignScreenModifica(s)._sostituisciImmagineConRisultatoAi(*imageId, *job.imageUrl, std::move(zona));
  co_await std::move(replace);
}

QCoro::Task<> DesignScreenModifica::_sostituisciImmagineConRisultatoAi(QString imageId, QString url,
                                                                       std::optional<ZonaMaschera> zona) {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  const ImageElementPtr image = DesignScreenImageHelpers(s)._findImageById(imageId);
  if (!image || !image->image) {
    // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
    auto add =
        DesignScreenSettingsAiApply(s)._addAiResultLayer(url, testoModifica("design.modifica_title"), true);
    co_await std::move(add);
    co_return;
  }
  const AliveToken alive = s._aliveToken();
  const std::optional<QImage> loaded = co_await immagineDelRisultato(s, url);
  if (!alive.isAlive() || !loaded) co_return;
  const ImageElementPtr now = DesignScreenImageHelpers(s)._findImageById(imageId);
  if (!now || !now->image) co_return;
  const QImage nuovi = zona && !zona->nulla() ? incollaNelBuco(*now->image, *loaded, *zona) : *loaded;
  const std::optional<AiOrigineRisultato> origin = DesignScreenComponi(s)._origineAi(url);
  const LatoImmagine prima{*now->image, now->position, now->size, now->url, now->aiJobId, now->aiSessionId};
  const QSizeF f = _dimensioneAdattata(now->size, nuovi);
  const QPointF p = now->position;
  const QPointF centred(p.x() + (now->size.width() - f.width()) / 2,
                        p.y() + (now->size.height() - f.height()) / 2);
  const LatoImmagine dopo{nuovi,
                          centred,
                          f,
                          url,
                          origin ? std::optional(origin->jobId) : std::nullopt,
                          origin ? origin->sessionId : std::nullopt};
  applicaLato(s, imageId, dopo);
  DesignScreenState* screen = &s;
  // A step of its own rather than a typed raster step: undo must also give back the image's
  // address and AI origin, which a raster step does not keep.
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s)._findImageOwner(imageId);
  DesignScreenLayersMgmt(s)._commitHistory(
      [screen, alive, imageId, prima] {
        if (alive.isAlive()) applicaLato(*screen, imageId, prima);
      },
      [screen, alive, imageId, dopo] {
        if (alive.isAlive()) applicaLato(*screen, imageId, dopo);
      },
      owner ? std::optional(owner->layer->id) : std::nullopt);
  DesignScreenDrafts(s).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
  DesignScreenLayout(s)._snack(testoModifica("design.modifica_done"), 3, true);
}

QSizeF DesignScreenModifica::_dimensioneAdattata(QSizeF box, const QImage& image) {
  const int w = image.width();
  const int h = image.height();
  if (w <= 0 || h <= 0 || !(box.width() > 0) || !(box.height() > 0)) return box;
  const double r = double(w) / h;
  if (box.width() / box.height() > r) return QSizeF(r * box.height(), box.height());
  return QSizeF(box.width(), box.width() / r);
}

QCoro::Task<> DesignScreenModifica::_pickModificaPhoto(SorgenteFoto source) {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const std::optional<QByteArray> bytes = co_await DesignScreenComponi(s)._byteDaGalleria(source);
  if (!bytes || !alive.isAlive()) co_return;
  if (const std::shared_ptr<ModificaNotifier> notifier = modifica(s)) notifier->riempiSlot(*bytes);
}

QWidget* DesignScreenModifica::_buildUnifiedModificaChromePanel(QWidget* parent) {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return nullptr;
  DesignScreenState* screen = &s_;
  const AliveToken alive = s_._aliveToken();
  ModificaPanelInputs in;
  in.controllerPrompt = _modificaPrompt();
  in.onScegliFoto = [screen, alive](SorgenteFoto source) {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenModifica(*screen)._pickModificaPhoto(source));
  };
  in.onDalFoglio = [screen, alive] {
    if (alive.isAlive()) DesignScreenComponi(*screen)._armaAttesaImmagine(DestinatarioImmagine::modifica);
  };
  in.onBytes = [container](const QByteArray& bytes) {
    container->notifier(modificaProvider)->riempiSlot(bytes);
  };
  in.onApplica = [screen, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenModifica(*screen)._applyModifica());
  };
  return new UnifiedModificaPanel(*container, std::move(in), parent);
}

void DesignScreenModifica::_registerModificaChrome(DesignScreenBridge& bridge) {
  DesignScreenState* screen = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.buildModificaChromePanel = [screen, alive](QWidget* parent) -> QWidget* {
    return alive.isAlive() ? DesignScreenModifica(*screen)._buildUnifiedModificaChromePanel(parent) : nullptr;
  };
  bridge.openAiEditPanel = [screen, alive] {
    if (alive.isAlive()) DesignScreenModifica(*screen)._apriPannelloModifica();
  };
}

}  // namespace orv::ui
