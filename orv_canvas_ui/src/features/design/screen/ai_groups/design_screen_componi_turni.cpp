// The compose turns of DesignScreenComponi: sending a turn and its four outcomes, the
// sender every compose-mode job shares, filling a slot from a photo or the AI bar, and the
// limb target with its motif.

#include <exception>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/features/design/ai/ai_compose_invio.h"
#include "orv_canvas_ui/src/features/design/ai/compose_payload.h"
#include "orv_canvas_ui/src/features/design/ai/genera_payload.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/componi_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_componi_side_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/ai_job_bridge_item.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/componi_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_usage_tracker.h"
#include "orv_design_core/src/corpo/motivo_sul_braccio.h"
#include "orv_design_core/src/model/motivo_arto.h"
#include "platform/src/async.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString testoComponi(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

QString erroreMotivoKey(MotivoErrore errore) {
  switch (errore) {
    case MotivoErrore::bracciaSparito:
      return QStringLiteral("design.motivo_errore_braccio_sparito");
    case MotivoErrore::senzaMisura:
      return QStringLiteral("design.motivo_errore_senza_misura");
    case MotivoErrore::moduloIllegibile:
      return QStringLiteral("design.motivo_errore_modulo");
    case MotivoErrore::composizioneFallita:
      return QStringLiteral("design.motivo_errore_composizione");
  }
  return {};
}

}  // namespace

void avvisoErroreAi(DesignScreenState& s, const AiJobErrore& error) {
  if (error.eccezione) {
    try {
      std::rethrow_exception(error.eccezione);
    } catch (const std::exception& e) {
      DesignScreenLayout(s)._snackApiError(e);
      return;
    } catch (...) {
      // Not a std::exception: it has no text, and the fallback below answers it.
    }
  }
  DesignScreenLayout(s)._snackApiError(std::runtime_error(error.codice.toStdString()));
}

QCoro::Task<std::optional<QByteArray>> byteDelRisultato(DesignScreenState& s, QString url) {
  const AliveToken alive = s._aliveToken();
  try {
    QByteArray bytes = co_await _downloadNetworkBytes(s, url);
    if (!alive.isAlive()) co_return std::nullopt;
    co_return bytes;
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<QImage>> immagineDelRisultato(DesignScreenState& s, QString url) {
  const AliveToken alive = s._aliveToken();
  std::optional<QImage> loaded = co_await _loadNetworkImage(s, url);
  if (!alive.isAlive()) co_return std::nullopt;
  if (!loaded) DesignScreenLayout(s)._snackApiError(std::runtime_error("image_download_failed"));
  co_return loaded;
}

bool erroreAnnullato(const AiJobErrore& error) {
  if (!error.eccezione) return false;
  try {
    std::rethrow_exception(error.eccezione);
  } catch (const HttpFailure& failure) {
    return failure.kind() == HttpFailureKind::cancel;
  } catch (...) {
    // Any other failure is not a cancellation: the question is answered.
  }
  return false;
}

QString codiceDi(const AiJobErrore& error) {
  return _codiceErrore(error.codice);
}

Json tierFieldsOf(DesignScreenState& s, ImageGenTier tier) {
  ProviderContainer* container = s._container();
  const ImageGenChoices choices = container && !container->isDisposed()
                                      ? container->notifier(editorImageGenProvider)->state().imageGen
                                      : ImageGenChoices{};
  return imageGenFieldsForTier(choices, tier);
}

QString stileScelto(DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return {};
  return container->notifier(designSelectedStyleProvider)->state();
}

std::shared_ptr<TextEditController> DesignScreenComponi::_componiPrompt() const {
  return editorSideRecord<ComponiRecord>(s_)->componiPrompt;
}

QCoro::Task<> DesignScreenComponi::_inviaTurnoCompose(AiComposeInvio invio, QString label, TurnoCompose h,
                                                      Json payload, QString tag) {
  const auto fallito = std::make_shared<bool>(false);
  AiJobSubmit submit;
  submit.onDone = h.onFatto;
  submit.onError = [fallito, h](const AiJobErrore& error) {
    if (*fallito) return;
    if (h.onErrore) h.onErrore(error);
  };
  submit.onStatoFallito = [fallito, h](const AiJobState& job) {
    *fallito = true;
    if (h.onFallito) h.onFallito(job);
  };
  submit.onStatoSospeso = [h](const AiJobState&) {
    if (h.onSospeso) h.onSospeso();
  };
  submit.tier = invio.tier;
  submit.tag = tag;
  submit.invio = std::move(invio);
  submit.kind = AiJobKind::image;
  // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
  auto run =
      DesignScreenAiJobs(s_)._submitAiJobBackground(std::move(label), std::move(payload), std::move(submit));
  co_await std::move(run);
}

QCoro::Task<> DesignScreenComponi::_applyComponi() {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) co_return;
  const std::shared_ptr<ComponiNotifier> notifier = container->notifier(componiProvider);
  const ComponiState state = notifier->state();
  if (state.inCorso) co_return;
  const QString prompt = DesignScreenComponi(s)._componiPrompt()->text().trimmed();
  if (prompt.isEmpty()) {
    DesignScreenLayout(s)._snack(testoComponi("design.componi_no_prompt"));
    co_return;
  }
  const std::vector<ComponiSlot> pieni = state.slotPieni();
  if (pieni.empty() && state.refs.empty()) {
    DesignScreenLayout(s)._snack(testoComponi("design.componi_no_images"));
    co_return;
  }
  notifier->avviaTurno();
  QList<QByteArray> bytes;
  for (const ComponiSlot& slot : pieni) bytes.push_back(slot.bytes);
  const QStringList encoded = AiUploadImage::tuttiBase64PerInvio(bytes, QStringLiteral("componi"));
  if (!s._mounted()) {
    notifier->turnoSospeso();
    co_return;
  }
  QString testo = prompt;
  if (state.motivoSulBraccio())
    testo += QStringLiteral("\n\n") +
             testoComponi("design.motivo_istruzione", segnapostoMotivo(state.arto->motivo));
  std::vector<AiComposeImmagine> images;
  for (std::size_t i = 0; i < pieni.size(); ++i)
    images.push_back({aiComposeRoleWire(pieni[i].role), pieni[i].name, encoded.value(int(i))});
  const Json payload = costruisciPayloadCompose(tierFieldsOf(s, state.tier), images, testo,
                                                {.style = stileScelto(s),
                                                 .sessionId = state.sessionId.value_or(QString()),
                                                 .useRefs = state.refsSpuntati});
  DesignScreenState* screen = &s;
  const AliveToken alive = s._aliveToken();
  TurnoCompose h;
  h.onFatto = [screen, alive, notifier](const AiJobState& job) {
    const std::optional<ArtoBersaglio> target = notifier->state().arto;
    notifier->turnoRiuscito(job.refs, job.sessionId);
    if (!alive.isAlive()) return;
    if (screen->_tenantPrefs)
      AiUsageTracker::instance().record(*screen->_tenantPrefs, QStringLiteral("generate"));
    if (target) {
      startUnawaited(u"ZR Design: ", DesignScreenComponi(*screen)._posaMotivoSulBraccio(
                                         *target, job.imageUrl.value_or(QString())));
    } else {
      DesignScreenLayout(*screen)._snack(testoComponi("design.componi_done"), 3, true);
    }
  };
  esitiDelTurno(h, screen, alive, notifier);
  const QString tag = QStringLiteral("componi:") + state.sessionId.value_or(QStringLiteral("nuova"));
  // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
  AiComposeInvio invio{prompt, QStringLiteral("componi"), state.tier};
  auto send = DesignScreenComponi(s)._inviaTurnoCompose(
      std::move(invio), testoComponi("design.componi_title"), std::move(h), payload, tag);
  co_await std::move(send);
}

QCoro::Task<> DesignScreenComponi::_pickComponiPhoto(int slot, SorgenteFoto source) {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const std::optional<QByteArray> bytes = co_await DesignScreenComponi(s)._byteDaGalleria(source);
  if (!bytes || !alive.isAlive()) co_return;
  if (ProviderContainer* container = s._container(); container && !container->isDisposed())
    container->notifier(componiProvider)->riempiSlot(slot, *bytes);
}

QCoro::Task<> DesignScreenComponi::_riempiSlotDaBarraAi(int slot, AiJobBridgeItem item) {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  const QString url = item.imageUrl.value_or(QString());
  if (url.isEmpty()) co_return;
  const AliveToken alive = s._aliveToken();
  const std::optional<QByteArray> bytes = co_await byteDelRisultato(s, url);
  if (!alive.isAlive() || !bytes || bytes->isEmpty()) co_return;
  if (ProviderContainer* container = s._container(); container && !container->isDisposed())
    container->notifier(componiProvider)->riempiSlot(slot, *bytes, item.label);
}

void DesignScreenComponi::_scegliArtoBersaglio(const ImageElement& image) {
  const std::optional<QSizeF> steso = image.artoStesoCm;
  if (!steso || !(steso->width() > 0) || !(steso->height() > 0)) {
    DesignScreenLayout(s_)._snack(testoComponi("design.motivo_non_e_un_braccio"));
    return;
  }
  double giro = steso->width();
  double altezza = steso->height();
  if (image.artoCono && image.artoCono->valido()) {
    giro = (image.artoCono->sopra + image.artoCono->sotto) / 2;
    altezza = image.artoCono->alt;
  }
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed())
    container->notifier(componiProvider)->scegliArto(image.id, altezza, giro);
}

QCoro::Task<> DesignScreenComponi::_posaMotivoSulBraccio(ArtoBersaglio target, QString url) {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  if (url.isEmpty()) co_return;
  const AliveToken alive = s._aliveToken();
  const std::optional<QByteArray> bytes = co_await byteDelRisultato(s, url);
  if (!alive.isAlive() || !bytes) co_return;
  const ImageElementPtr limb = DesignScreenImageHelpers(s)._findImageById(target.id);
  const EsitoMotivo esito =
      preparaMotivoSulBraccio(limb ? limb->image : std::nullopt, limb ? limb->artoCono : std::nullopt,
                              limb ? limb->artoStesoCm : std::nullopt, *bytes, target.motivo);
  if (!esito.pronto) {
    DesignScreenLayout(s)._snack(
        S::current()->t(erroreMotivoKey(esito.errore.value_or(MotivoErrore::composizioneFallita))));
    co_return;
  }
  const QImage motif = QImage::fromData(esito.pronto->png);
  DesignScreenLayersTyped(s)._importExtractedTattooMm(motif, testoComponi("design.motivo_titolo"),
                                                      esito.pronto->larghezzaMm, esito.pronto->altezzaMm,
                                                      false, std::nullopt);
  DesignScreenLayout(s)._snack(testoComponi("design.motivo_fatto", segnapostoMotivo(target.motivo)), 3, true);
}

QWidget* DesignScreenComponi::_buildUnifiedComponiChromePanel(QWidget* parent) {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return nullptr;
  DesignScreenState* screen = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto onScreen = [screen, alive](auto action) {
    return [screen, alive, action](auto... args) {
      if (alive.isAlive()) action(DesignScreenComponi(*screen), args...);
    };
  };
  ComponiPanelInputs in;
  in.controllerPrompt = _componiPrompt();
  in.onScegliFoto = onScreen([](DesignScreenComponi c, int slot, SorgenteFoto source) {
    startUnawaited(u"ZR Design: ", c._pickComponiPhoto(slot, source));
  });
  in.onDalFoglio = onScreen(
      [](DesignScreenComponi c, int slot) { c._armaAttesaImmagine(DestinatarioImmagine::componi, slot); });
  in.onScegliArto =
      onScreen([](DesignScreenComponi c) { c._armaAttesaImmagine(DestinatarioImmagine::artoBersaglio); });
  in.onBytes = [container](int slot, const QByteArray& bytes) {
    container->notifier(componiProvider)->riempiSlot(slot, bytes);
  };
  in.onRisultatoAi = onScreen([](DesignScreenComponi c, int slot, const AiJobBridgeItem& item) {
    startUnawaited(u"ZR Design: ", c._riempiSlotDaBarraAi(slot, item));
  });
  in.onComponi = onScreen([](DesignScreenComponi c) { startUnawaited(u"ZR Design: ", c._applyComponi()); });
  return new UnifiedComponiSidePanel(*container, std::move(in), parent);
}

void DesignScreenComponi::_registerComponiChrome(DesignScreenBridge& bridge) {
  DesignScreenState* screen = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.buildComponiChromePanel = [screen, alive](QWidget* parent) -> QWidget* {
    return alive.isAlive() ? DesignScreenComponi(*screen)._buildUnifiedComponiChromePanel(parent) : nullptr;
  };
}

}  // namespace orv::ui
