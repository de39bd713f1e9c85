#include "orv_design_core/src/model/motivo_arto.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

bool positivo(double v) {
  return std::isfinite(v) && v > 0;
}

int entro(int n) {
  return std::clamp(n, MotivoArto::kMinRipetizioni, MotivoArto::kMaxRipetizioni);
}

bool sano(double rapporto) {
  return rapporto >= 1.0 / 3.0 && rapporto <= 3.0;
}

}  // namespace

FasciaRipetizione FasciaRipetizione::perCirconferenza(std::optional<int> forzate, double giro,
                                                      double altezzaModulo) {
  if (!positivo(giro)) giro = 0;
  if (forzate) return FasciaRipetizione{entro(*forzate)};
  if (positivo(altezzaModulo) && giro > 0) {
    const double quante = std::round(giro / altezzaModulo);
    return FasciaRipetizione{quante >= MotivoArto::kMaxRipetizioni ? MotivoArto::kMaxRipetizioni
                                                                   : entro(static_cast<int>(quante))};
  }
  return FasciaRipetizione{1};
}

MotivoArto MotivoArto::perLayerSteso(double altezzaCm, double giroCm, std::optional<int> ripetizioniForzate,
                                     bool specchiato) {
  if (giroCm > 0 && altezzaCm > 0)
    return MotivoArto{giroCm, altezzaCm,
                      FasciaRipetizione::perCirconferenza(ripetizioniForzate, giroCm, altezzaCm).ripetizioni,
                      specchiato};
  return MotivoArto{giroCm > 0 ? giroCm : 0, altezzaCm > 0 ? altezzaCm : 0, 1, specchiato};
}

MotivoArto MotivoArto::conRipetizioni(int n) const {
  MotivoArto out = *this;
  out.ripetizioni = entro(n);
  return out;
}

MotivoArto MotivoArto::conSpecchiatura(bool on) const {
  MotivoArto out = *this;
  out.specchiato = on;
  return out;
}

bool MotivoArto::valido() const {
  return giro > 0 && altezza > 0 && ripetizioni > 0;
}

QString MotivoArto::testo() const {
  const double modulo = ripetizioni > 0 ? giro / ripetizioni : 0;
  return QStringLiteral("MotivoArto(%1cm × %2cm, %3 × %4cm, specchiato: %5)")
      .arg(QString::number(giro), QString::number(altezza), QString::number(ripetizioni),
           QString::number(modulo), specchiato ? QStringLiteral("true") : QStringLiteral("false"));
}

double MotivoArto::rapportoModulo() const {
  if (!(altezza > 0) || ripetizioni <= 0) return 0;
  return giro / ripetizioni / altezza;
}

bool MotivoArto::rapportoSano() const {
  return sano(rapportoModulo());
}

int MotivoArto::ripetizioniSane() const {
  if (!valido() || rapportoSano()) return ripetizioni;
  const auto sanoCon = [&](int n) {
    return n >= kMinRipetizioni && n <= kMaxRipetizioni && sano(giro / n / altezza);
  };
  for (int k = 1; k <= kMaxRipetizioni; ++k) {
    if (sanoCon(ripetizioni + k)) return ripetizioni + k;
    if (sanoCon(ripetizioni - k)) return ripetizioni - k;
  }
  return ripetizioni;
}

QString testoCm(double cm) {
  if (!positivo(cm)) return QStringLiteral("0");
  const double decimi = std::round(cm * 10) / 10;
  if (decimi == std::floor(decimi)) return QString::number(static_cast<long long>(decimi));
  return QString::number(decimi, 'f', 1);
}

std::vector<std::pair<QString, QString>> segnapostoMotivo(const MotivoArto& motivo) {
  const double larghezza = motivo.ripetizioni > 0 ? motivo.giro / motivo.ripetizioni : 0;
  return {{QStringLiteral("ripetizioni"), QString::number(motivo.ripetizioni)},
          {QStringLiteral("larghezza"), testoCm(larghezza)},
          {QStringLiteral("altezza"), testoCm(motivo.altezza)},
          {QStringLiteral("giro"), testoCm(motivo.giro)}};
}

}  // namespace orv
