#include "orv_canvas_ui/src/features/design/gpu/esito_fotogrammi.h"

#include <cmath>

#include "platform/src/json/json.h"

namespace orv::ui {

namespace {
double unDecimale(double v) {
  return std::round(v * 10) / 10;
}
QString ms(double v) {
  return QString::number(unDecimale(v), 'f', 1);
}
}  // namespace

bool EsitoFotogrammi::regge() const {
  return medio_ms <= 1000 / hz + 0.5 && intervalli >= lenti * 100;
}

Json EsitoFotogrammi::campi() const {
  return Json{{"intervalli", intervalli},
              {"lenti", lenti},
              {"medio_ms", unDecimale(medio_ms)},
              {"p95_ms", unDecimale(p95_ms)},
              {"peggiore_ms", unDecimale(peggiore_ms)},
              {"hz", static_cast<long long>(std::round(hz))},
              {"regge", regge()}};
}

QString EsitoFotogrammi::riga() const {
  return QStringLiteral("%1 Hz %2 · medio %3 ms · p95 %4 ms · peggiore %5 ms · lenti %6/%7")
      .arg(static_cast<long long>(std::round(hz)))
      .arg(regge() ? QStringLiteral("OK") : QStringLiteral("NO"))
      .arg(ms(medio_ms), ms(p95_ms), ms(peggiore_ms))
      .arg(lenti)
      .arg(intervalli);
}

ValueNotifier<std::optional<EsitoFotogrammi>>& esitoUltimoTratto() {
  static ValueNotifier<std::optional<EsitoFotogrammi>> notifier;
  return notifier;
}

}  // namespace orv::ui
