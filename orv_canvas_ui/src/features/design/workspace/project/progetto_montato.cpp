#include "orv_canvas_ui/src/features/design/workspace/project/progetto_montato.h"

#include <QHash>

#include "orv_canvas_ui/src/features/design/workspace/project/esito_cambio_progetto.h"

namespace orv::ui {

namespace {

std::size_t hashOf(const std::optional<QString>& value) {
  return value ? qHash(*value) : 0x9e3779b9u;
}

std::size_t combine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

QString boolText(bool value) {
  return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

QString testoONull(const std::optional<QString>& value) {
  return value ? *value : QStringLiteral("null");
}

std::size_t RichiestaAperturaProgetto::hash() const {
  return combine(hashOf(portfolio), hashOf(bozza));
}

QString RichiestaAperturaProgetto::toString() const {
  return QStringLiteral("RichiestaAperturaProgetto(portfolio: %1, bozza: %2, stile: %3, varianti: %4)")
      .arg(testoONull(portfolio), testoONull(bozza), testoONull(stile), boolText(varianti));
}

bool ProgettoMontato::coincideCon(const RichiestaAperturaProgetto& richiesta) const {
  if (vuoto) return false;
  if (!richiesta.portfolio && !richiesta.bozza) return false;
  return portfolio == richiesta.portfolio && bozza == richiesta.bozza;
}

ProgettoMontato ProgettoMontato::applica(const RichiestaAperturaProgetto& richiesta) const {
  return {.portfolio = richiesta.portfolio, .bozza = richiesta.bozza, .generazione = generazione + 1};
}

ProgettoMontato ProgettoMontato::inSmontaggio() const {
  ProgettoMontato next = *this;
  next.inCorso = true;
  return next;
}

std::size_t ProgettoMontato::hash() const {
  std::size_t h = combine(hashOf(portfolio), hashOf(bozza));
  h = combine(h, varianti);
  h = combine(h, hashOf(stile));
  h = combine(h, std::size_t(generazione));
  h = combine(h, inCorso);
  return combine(h, vuoto);
}

QString ProgettoMontato::toString() const {
  return QStringLiteral("ProgettoMontato((%1, %2, %3, %4, %5), inCorso: %6, vuoto: %7)")
      .arg(testoONull(portfolio), testoONull(bozza), boolText(varianti), testoONull(stile),
           QString::number(generazione), boolText(inCorso), boolText(vuoto));
}

QString esitoCambioProgettoText(EsitoCambioProgetto esito) {
  switch (esito) {
    case EsitoCambioProgetto::completato:
      return QStringLiteral("EsitoCambioProgetto.completato");
    case EsitoCambioProgetto::giaInCorso:
      return QStringLiteral("EsitoCambioProgetto.giaInCorso");
    case EsitoCambioProgetto::giaMontato:
      return QStringLiteral("EsitoCambioProgetto.giaMontato");
    case EsitoCambioProgetto::smontato:
      return QStringLiteral("EsitoCambioProgetto.smontato");
    case EsitoCambioProgetto::salvataggioFallito:
      return QStringLiteral("EsitoCambioProgetto.salvataggioFallito");
  }
  return {};
}

}  // namespace orv::ui
