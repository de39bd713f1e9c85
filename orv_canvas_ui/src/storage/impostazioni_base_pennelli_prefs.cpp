#include "orv_canvas_ui/src/storage/impostazioni_base_pennelli_prefs.h"

#include <optional>

#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// The last load could not read the preference: a save now would put the state in memory
// over settings that are still stored.
bool& letturaFallita() {
  static bool failed = false;
  return failed;
}

// The library (storage namespace) the settings in memory were read from; none before the
// first read of the process.
std::optional<QString>& lettaDa() {
  static std::optional<QString> library;
  return library;
}

}  // namespace

void caricaImpostazioniBasePennelli(ImpostazioniBasePennello& settings, TenantPrefs& prefs) {
  const TenantRead<QString> read = prefs.getString(QString::fromLatin1(kImpostazioniBasePennelliKey));
  letturaFallita() = !read.status;
  QString error;
  if (read.status) {
    // Another library's settings never stay in memory for this one, stored or not.
    const std::optional<QString> library = prefs.namespaceName();
    if (lettaDa() && lettaDa() != library) settings.daJson(Json::object());
    lettaDa() = library;
  }
  if (!read.status) {
    error = read.status.error();
  } else if (!read.value || read.value->isEmpty()) {
    return;
  } else {
    const Json value = Json::parse(read.value->toStdString(), nullptr, false);
    if (!value.is_discarded()) {
      if (value.is_object()) settings.daJson(value);
      return;
    }
    error = QStringLiteral("not JSON");
  }
  Logger::instance().print(u"ZR Design: ",
                           QStringLiteral("impostazioni base pennelli illeggibili: ") + error);
}

Status salvaImpostazioniBasePennelli(const ImpostazioniBasePennello& settings, TenantPrefs& prefs) {
  if (letturaFallita() || (lettaDa() && lettaDa() != prefs.namespaceName())) {
    const Status refused =
        Status::failure(letturaFallita() ? QStringLiteral("the stored settings could not be read")
                                         : QStringLiteral("the settings in memory are another library's"));
    Logger::instance().print(u"ZR Design: ",
                             QStringLiteral("impostazioni base pennelli non salvate: ") + refused.error());
    return refused;
  }
  Status written = prefs.setString(QString::fromLatin1(kImpostazioniBasePennelliKey),
                                   QString::fromStdString(settings.comeJson().dump()));
  if (!written)
    Logger::instance().print(u"ZR Design: ",
                             QStringLiteral("impostazioni base pennelli non salvate: ") + written.error());
  return written;
}

void _dimenticaLetturaImpostazioniBase() {
  letturaFallita() = false;
  lettaDa().reset();
}

void installaSalvataggioImpostazioniBase(std::function<TenantPrefs*()> prefs) {
  ImpostazioniBasePennello& settings = ImpostazioniBasePennello::instance();
  settings.installaSalvataggio([prefs = std::move(prefs), &settings] {
    if (TenantPrefs* const into = prefs ? prefs() : nullptr)
      (void)salvaImpostazioniBasePennelli(settings, *into);
  });
}

}  // namespace orv::ui
