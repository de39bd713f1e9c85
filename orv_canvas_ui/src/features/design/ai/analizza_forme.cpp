#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// A value's text form; "" when missing or null.
QString testoDi(const Json& json, const char* key) {
  if (!json.is_object() || !json.contains(key) || json[key].is_null()) return {};
  const Json& value = json[key];
  return value.is_string() ? QString::fromStdString(value.get<std::string>())
                           : QString::fromStdString(value.dump());
}

double coordinata(const Json& json, const char* key) {
  if (!json.contains(key) || !json[key].is_number()) return 0.5;
  const double value = json[key].get<double>();
  return std::isfinite(value) ? value : 0.5;
}

}  // namespace

ErroreForma ErroreForma::fromJson(const Json& json) {
  ErroreForma errore;
  errore.zona = testoDi(json, "zona");
  errore.problema = testoDi(json, "problema");
  errore.correzione = testoDi(json, "correzione");
  if (json.contains("gravita") && !json["gravita"].is_null()) errore.gravita = testoDi(json, "gravita");
  errore.punto = QPointF(coordinata(json, "x"), coordinata(json, "y"));
  return errore;
}

Json ErroreForma::toJson() const {
  return Json{{"zona", zona.toStdString()},
              {"problema", problema.toStdString()},
              {"correzione", correzione.toStdString()},
              {"gravita", gravita.toStdString()},
              {"x", punto.x()},
              {"y", punto.y()}};
}

EsitoAnalisiForme EsitoAnalisiForme::fromJson(const Json& json) {
  EsitoAnalisiForme esito;
  if (json.is_object() && json.contains("errori") && !json["errori"].is_null()) {
    const Json& list = json["errori"];
    if (!list.is_array()) throw CanvasApiException(QStringLiteral("invalid_response"));
    for (const Json& item : list) {
      if (item.is_object()) esito.errori.push_back(ErroreForma::fromJson(item));
    }
  }
  const bool saysFalse = json.is_object() && json.contains("corretto") && json["corretto"].is_boolean() &&
                         !json["corretto"].get<bool>();
  esito.corretto = esito.errori.empty() && !saysFalse;
  esito.sintesi = testoDi(json, "sintesi");
  esito.promptCorrezione = testoDi(json, "prompt_correzione");
  return esito;
}

QString EsitoAnalisiForme::promptPerModifica() const {
  if (const QString ready = promptCorrezione.trimmed(); !ready.isEmpty()) return ready;
  if (errori.empty()) return {};
  QStringList parts;
  for (const ErroreForma& e : errori) {
    const QString where = e.zona.isEmpty() ? QString() : e.zona + QStringLiteral(": ");
    parts.push_back(where + (e.correzione.isEmpty() ? e.problema : e.correzione));
  }
  return QStringLiteral(
             "Ridisegna la stessa immagine senza cambiare stile, posa e inquadratura, correggendo solo "
             "questo: ") +
         parts.join(QStringLiteral("; ")) + QStringLiteral(".");
}

QString promptAnalisiDisegnata(const std::optional<EsitoAnalisiForme>& esito) {
  if (!esito || esito->errori.empty()) return {};
  QStringList lines;
  const std::size_t count = std::min<std::size_t>(esito->errori.size(), 6);
  for (std::size_t i = 0; i < count; ++i) {
    const ErroreForma& e = esito->errori[i];
    QStringList parts;
    if (const QString zona = e.zona.trimmed(); !zona.isEmpty()) parts.push_back(zona + QStringLiteral(":"));
    if (const QString problema = e.problema.trimmed(); !problema.isEmpty()) parts.push_back(problema);
    if (const QString correzione = e.correzione.trimmed(); !correzione.isEmpty())
      parts.push_back(QStringLiteral("\u2192 ") + correzione);
    if (const QString line = parts.join(QLatin1Char(' ')); !line.isEmpty()) lines.push_back(line);
  }
  return lines.join(QStringLiteral("; "));
}

void AnalizzaFormeNotifier::apri(const QString& idImmagine) {
  AnalizzaFormeState next;
  next.aperto = true;
  next.idImmagine = idImmagine;
  next.apertura = ++aperture_;
  setState(std::move(next));
}

void AnalizzaFormeNotifier::chiudi() {
  setState(AnalizzaFormeState{});
}

bool AnalizzaFormeNotifier::avvia(FaseAnalizzaForme fase) {
  if (!state().aperto || state().fase != FaseAnalizzaForme::pronta) return false;
  AnalizzaFormeState next = state();
  next.fase = fase;
  next.errore.reset();
  next.disegnoInviato = false;
  setState(std::move(next));
  return true;
}

void AnalizzaFormeNotifier::disegnoPartito() {
  if (!state().aperto) return;
  AnalizzaFormeState next = state();
  next.fase = FaseAnalizzaForme::pronta;
  next.errore.reset();
  next.disegnoInviato = true;
  setState(std::move(next));
}

void AnalizzaFormeNotifier::analisiFatta(EsitoAnalisiForme esito) {
  if (!state().aperto) return;
  AnalizzaFormeState next = state();
  next.fase = FaseAnalizzaForme::pronta;
  next.esito = std::move(esito);
  next.errore.reset();
  next.disegnoInviato = false;
  setState(std::move(next));
}

void AnalizzaFormeNotifier::fallita(const QString& codice) {
  if (!state().aperto) return;
  AnalizzaFormeState next = state();
  next.fase = FaseAnalizzaForme::pronta;
  next.errore = codice;
  next.disegnoInviato = false;
  setState(std::move(next));
}

void AnalizzaFormeNotifier::annullata() {
  if (!state().aperto) return;
  AnalizzaFormeState next = state();
  next.fase = FaseAnalizzaForme::pronta;
  next.errore.reset();
  next.disegnoInviato = false;
  setState(std::move(next));
}

const NotifierProvider<AnalizzaFormeNotifier> analizzaFormeProvider([](ProviderRef& ref) {
  // A new back end starts it closed.
  (void)ref.watch(canvasHostConfigProvider);
  return std::make_shared<AnalizzaFormeNotifier>();
});

QCoro::Task<EsitoAnalisiForme> AnalizzaFormeService::analizza(QByteArray png,
                                                              std::optional<QString> consegna) {
  const std::shared_ptr<CanvasApi> api = api_;
  if (!api) throw CanvasApiException(QStringLiteral("no_api"));
  co_await api->ensureCanvasApiAuth();
  Json body = Json::object();
  body["image_base64"] = AiUploadImage::base64PerInvio(png, QStringLiteral("analizza_forme")).toStdString();
  body["mode"] = "analisi";
  if (consegna) {
    if (const QString brief = consegna->trimmed(); !brief.isEmpty())
      body["context"] = Json{{"consegna", brief.toStdString()}};
  }
  const Json reply = co_await api->post(QStringLiteral("/tools/analyze-shapes"), std::move(body));
  co_return EsitoAnalisiForme::fromJson(reply);
}

}  // namespace orv::ui
