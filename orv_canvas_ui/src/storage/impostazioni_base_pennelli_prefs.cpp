#include "orv_canvas_ui/src/storage/impostazioni_base_pennelli_prefs.h"

#include "platform/src/json.h"
#include "platform/src/logger.h"

namespace orv::ui {

void caricaImpostazioniBasePennelli(ImpostazioniBasePennello& settings, TenantPrefs& prefs) {
  const TenantRead<QString> read = prefs.getString(QString::fromLatin1(kImpostazioniBasePennelliKey));
  QString error;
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
  Status written = prefs.setString(QString::fromLatin1(kImpostazioniBasePennelliKey),
                                   QString::fromStdString(settings.comeJson().dump()));
  if (!written)
    Logger::instance().print(u"ZR Design: ",
                             QStringLiteral("impostazioni base pennelli non salvate: ") + written.error());
  return written;
}

}  // namespace orv::ui
