#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::optional<int> prezzo(const std::map<QString, int>& voci, const char* key) {
  const auto found = voci.find(QString::fromLatin1(key));
  return found == voci.end() ? std::nullopt : std::optional(found->second);
}

// A coroutine of its own, not a lambda's: it holds the client in its frame.
QCoro::Task<Json> fetchListino(std::shared_ptr<CanvasApi> api) {
  if (!api) throw std::runtime_error("no back end");
  co_await api->ensureCanvasApiAuth();
  co_return co_await api->get(QStringLiteral("/ai/listino"));
}

}  // namespace

std::optional<ListinoAi> ListinoAi::daRisposta(const Json& answer) {
  if (!answer.is_object()) return std::nullopt;
  const auto voci = answer.find("voci");
  if (voci == answer.end() || !voci->is_object()) return std::nullopt;
  ListinoAi listino;
  for (const auto& [key, value] : voci->items()) {
    if (value.is_null()) return std::nullopt;
    const std::optional<double> number = jsonNumber(value);
    if (!value.is_number() || !number) throw std::invalid_argument("price is not a number: " + key);
    const double cents = std::ceil(*number);
    if (cents < 1) return std::nullopt;
    listino.voci[QString::fromStdString(key)] =
        cents >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(cents);
  }
  return listino;
}

std::optional<int> ListinoAi::centesimi(VoceAi voce) const {
  switch (voce) {
    case VoceAi::componi:
    case VoceAi::modifica:
      return prezzo(voci, "immagine_e_testo");
    case VoceAi::analizzaForme:
      return prezzo(voci, "testo");
    case VoceAi::fontDaFoto:
      return prezzo(voci, "font_full");
    default:
      break;
  }
  const std::optional<int> immagine = prezzo(voci, "immagine");
  if (!immagine) return std::nullopt;
  const int times = voce == VoceAi::genera ? 4 : voce == VoceAi::scomponi ? 3 : 1;
  return *immagine * times;
}

QString euroDaCentesimi(int cents) {
  const int euros = cents / 100;
  const int rest = std::abs(cents % 100);
  return QString::number(euros) + QLatin1Char(',') + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0')) +
         QStringLiteral(" \u20AC");
}

QString conCosto(const QString& label, const std::optional<ListinoAi>& listino, VoceAi voce) {
  if (!listino) return label;
  const std::optional<int> cents = listino->centesimi(voce);
  if (!cents) return label;
  return label + QStringLiteral(" \u00B7 ") +
         S::current()->t(QStringLiteral("porta_ai.fino_a"),
                         {{QStringLiteral("euro"), euroDaCentesimi(*cents)}});
}

QString conCostoUnaImmagine(const QString& label, const std::optional<ListinoAi>& listino) {
  // A variant is priced as one image.
  return conCosto(label, listino, VoceAi::varianti);
}

QCoro::Task<> ListinoAiNotifier::aggiorna() {
  if (state().caricamento) co_return;
  const AliveToken alive = alive_.token();
  setState(StatoListinoAi{state().listino, true});
  std::optional<ListinoAi> read;
  bool failed = false;
  try {
    const Json answer = co_await fetch_();
    if (!alive.isAlive()) co_return;
    read = ListinoAi::daRisposta(answer);
  } catch (...) {
    failed = true;
  }
  if (!alive.isAlive()) co_return;
  setState(StatoListinoAi{!failed && read ? read : state().listino, false});
}

const NotifierProvider<ListinoAiNotifier> listinoAiProvider([](ProviderRef& ref) {
  const std::shared_ptr<CanvasApi> api = ref.watch(canvasApiProvider);
  auto notifier = std::make_shared<ListinoAiNotifier>([api] { return fetchListino(api); });
  startUnawaited(u"ZR Design: ", notifier->aggiorna());
  return notifier;
});

}  // namespace orv::ui
