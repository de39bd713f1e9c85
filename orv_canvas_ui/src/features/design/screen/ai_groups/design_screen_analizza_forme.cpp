#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_analizza_forme.h"

#include <exception>

#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_tools.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_modifica.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/analizza_forme_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"
#include "platform/src/text_edit_controller.h"

namespace orv::ui {
namespace {

QString testoAnalisi(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

std::shared_ptr<AnalizzaFormeNotifier> notifierDi(const DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return nullptr;
  return container->notifier(analizzaFormeProvider);
}

// The error's code: the refusal's own, else its text less a leading "Exception: ".
QString codiceErrore(const std::exception& error) {
  if (const auto* refusal = dynamic_cast<const CanvasApiException*>(&error)) return refusal->error();
  QString text = QString::fromUtf8(error.what());
  if (text.startsWith(QStringLiteral("Exception: "))) text = text.mid(11);
  return text;
}

// The selection's image is the analysed one.
bool selezionataEAnalizzata(DesignScreenState& s, const ImageElementPtr& analysed) {
  const ImageElementPtr selected = DesignScreenSelezioneAlTocco(s)._immagineDellaSelezione();
  return selected && analysed && selected->id == analysed->id;
}

// One request of one opening of the analysis, over its image. What comes back goes in only
// while that same opening waits for it: an answer that arrives once the analysis was closed,
// or opened again (on this image or another), is dropped.
struct RichiestaAnalisi {
  // Kept: the notifier lives as long as the provider container, which outlives the editor.
  std::shared_ptr<AnalizzaFormeNotifier> notifier;
  int apertura = 0;
  ImageElementPtr immagine;

  bool attesa() const { return notifier->state().aperto && notifier->state().apertura == apertura; }
  void fallita(const QString& codice) const {
    if (attesa()) notifier->fallita(codice);
  }
  // A cancelled request ends quietly, any other error as a failure with its code; answers
  // whether it was a failure of the opening that waits.
  bool finitaMale(std::exception_ptr eccezione, const QString& codice) const {
    bool annullata = false;
    if (eccezione) {
      try {
        std::rethrow_exception(eccezione);
      } catch (const std::exception& error) {
        annullata = richiestaAnnullata(error);
      } catch (...) {
        // Not a std::exception: not a cancelled request either.
      }
    }
    if (!attesa()) return false;
    if (annullata) {
      notifier->annullata();
      return false;
    }
    notifier->fallita(codice);
    return true;
  }
};

// Starts the phase over the analysed image (which must also be the selected one when
// `soloSelezionata`): nothing while another request runs, when the analysis is closed, or
// once its image is gone (which closes it).
std::optional<RichiestaAnalisi> avviaRichiesta(DesignScreenState& s, FaseAnalizzaForme fase,
                                               bool soloSelezionata) {
  const std::shared_ptr<AnalizzaFormeNotifier> notifier = notifierDi(s);
  if (!notifier) return std::nullopt;
  ImageElementPtr image = DesignScreenAnalizzaForme(s)._immagineAnalizzata();
  if (!image) {
    notifier->chiudi();
    return std::nullopt;
  }
  if (soloSelezionata && !selezionataEAnalizzata(s, image)) {
    DesignScreenSettingsAiCapture(s)._snackSelectContentFirst();
    return std::nullopt;
  }
  if (!notifier->avvia(fase)) return std::nullopt;
  return RichiestaAnalisi{notifier, notifier->state().apertura, std::move(image)};
}

}  // namespace

void DesignScreenAnalizzaForme::_apriAnalizzaForme() {
  const ImageElementPtr image = DesignScreenSelezioneAlTocco(s_)._immagineDellaSelezione();
  if (!image) {
    DesignScreenSettingsAiCapture(s_)._snackSelectContentFirst();
    return;
  }
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  // The analysis and the AI edit never show together.
  container->notifier(modificaProvider)->chiudi();
  container->notifier(analizzaFormeProvider)->apri(image->id);
}

ImageElementPtr DesignScreenAnalizzaForme::_immagineAnalizzata() const {
  const std::shared_ptr<AnalizzaFormeNotifier> notifier = notifierDi(s_);
  if (!notifier || !notifier->state().idImmagine) return nullptr;
  return DesignScreenImageHelpers(s_)._findImageById(*notifier->state().idImmagine);
}

QCoro::Task<> DesignScreenAnalizzaForme::_analizzaForme() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const std::optional<RichiestaAnalisi> richiesta = avviaRichiesta(s, FaseAnalizzaForme::analisi, false);
  if (!richiesta) co_return;
  auto pngTask = DesignScreenAiTools(s)._pngDellImmagineSulFoglio(richiesta->immagine);
  const std::optional<QByteArray> png = co_await std::move(pngTask);
  if (!alive.isAlive()) co_return;
  if (!png) {
    richiesta->fallita(QStringLiteral("image_unavailable"));
    co_return;
  }
  try {
    ProviderContainer* container = s._container();
    AnalizzaFormeService service(container && !container->isDisposed() ? container->read(canvasApiProvider)
                                                                       : nullptr);
    EsitoAnalisiForme esito = co_await service.analizza(*png);
    if (alive.isAlive() && richiesta->attesa()) richiesta->notifier->analisiFatta(std::move(esito));
  } catch (const std::exception& error) {
    if (alive.isAlive() && richiesta->finitaMale(std::current_exception(), codiceErrore(error)))
      DesignScreenLayout(s)._snackApiError(error);
  }
}

QCoro::Task<> DesignScreenAnalizzaForme::_disegnaAnalisiAi() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const std::optional<RichiestaAnalisi> richiesta = avviaRichiesta(s, FaseAnalizzaForme::linee, true);
  if (!richiesta) co_return;
  auto capture = DesignScreenSettingsAiCapture(s)._selectionReferenceBase64(true);
  const std::optional<QString> reference = co_await std::move(capture);
  // Closed while the drawing was taken: nothing is sent.
  if (!alive.isAlive() || !richiesta->attesa()) co_return;
  if (!reference) {
    richiesta->fallita(QStringLiteral("image_unavailable"));
    co_return;
  }
  const QString label = testoAnalisi("design.analizza_forme_disegno_livello");
  const DesignScreenAiTools tools(s);
  const ImageGenTier tier = tools._currentImageTier();
  Json payload = Json::object();
  payload["mode"] = "analyze_draw";
  payload["reference_image_base64"] = reference->toStdString();
  payload["prompt"] = promptAnalisiDisegnata(richiesta->notifier->state().esito).toStdString();
  const Json fields = tools._imageGenFieldsForTier(tier);
  for (const auto& [key, value] : fields.items()) payload[key] = value;
  auto erroreVisto = std::make_shared<bool>(false);
  DesignScreenState* state = &s;
  AiImageJobSubmit submit;
  submit.tier = tier;
  submit.tag = QStringLiteral("personal:analizza");
  submit.onDone = [state, alive, label](const QString& url, const QString& jobId) {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenAiTools(*state)._risultatoNellaStrisciaEInUnLivello(
                                         url, label, QStringLiteral("analisi"), jobId));
  };
  submit.onErrore = [alive, erroreVisto, richiesta = *richiesta](const AiJobErrore& errore) {
    *erroreVisto = true;
    if (alive.isAlive()) richiesta.finitaMale(errore.eccezione, errore.codice);
  };
  auto job = DesignScreenAiJobs(s)._submitImageJob(label, std::move(payload), std::move(submit));
  co_await std::move(job);
  if (alive.isAlive() && !*erroreVisto && richiesta->attesa()) richiesta->notifier->disegnoPartito();
}

void DesignScreenAnalizzaForme::_modificaAiDaAnalisi() {
  const std::shared_ptr<AnalizzaFormeNotifier> notifier = notifierDi(s_);
  if (!notifier || !notifier->state().esito) return;
  const ImageElementPtr image = _immagineAnalizzata();
  if (!image) return;
  if (!selezionataEAnalizzata(s_, image)) {
    DesignScreenSettingsAiCapture(s_)._snackSelectContentFirst();
    return;
  }
  const QString correzione = notifier->state().esito->promptPerModifica();
  notifier->chiudi();
  DesignScreenModifica modifica(s_);
  modifica._apriPannelloModifica();
  if (const std::shared_ptr<TextEditController> prompt = modifica._modificaPrompt())
    prompt->setText(correzione);
}

QWidget* DesignScreenAnalizzaForme::_buildAnalizzaFormeChromePanel(QWidget* parent) {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return nullptr;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  AnalizzaFormePanelInputs inputs;
  inputs.onAnalizza = [state, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenAnalizzaForme(*state)._analizzaForme());
  };
  inputs.onDisegnoAi = [state, alive] {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenAnalizzaForme(*state)._disegnaAnalisiAi());
  };
  inputs.onModificaAi = [state, alive] {
    if (alive.isAlive()) DesignScreenAnalizzaForme(*state)._modificaAiDaAnalisi();
  };
  return new AnalizzaFormePanel(*container, std::move(inputs), parent);
}

void DesignScreenAnalizzaForme::_registerAnalizzaForme(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.apriAnalizzaForme = [state, alive] {
    if (alive.isAlive()) DesignScreenAnalizzaForme(*state)._apriAnalizzaForme();
  };
  bridge.buildAnalizzaFormeChromePanel = [state, alive](QWidget* parent) -> QWidget* {
    return alive.isAlive() ? DesignScreenAnalizzaForme(*state)._buildAnalizzaFormeChromePanel(parent)
                           : nullptr;
  };
}

}  // namespace orv::ui
