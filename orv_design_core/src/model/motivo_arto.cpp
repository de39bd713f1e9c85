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

MotivoArto MotivoArto::perLayerSteso(double altezzaCm, double giroCm, std::optional<int> ripetizioniForzate,
                                     bool specchiato) {
  int n = 1;
  if (ripetizioniForzate) {
    n = entro(*ripetizioniForzate);
  } else if (positivo(giroCm) && positivo(altezzaCm)) {
    const double quante = std::round(giroCm / altezzaCm);
    n = quante >= kMaxRipetizioni ? kMaxRipetizioni : entro(static_cast<int>(quante));
  }
  return MotivoArto{giroCm, altezzaCm, n, specchiato};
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

double MotivoArto::rapportoModulo() const {
  if (!(altezza > 0) || ripetizioni <= 0) return 0;
  return giro / ripetizioni / altezza;
}

bool MotivoArto::rapportoSano() const {
  return sano(rapportoModulo());
}

int MotivoArto::ripetizioniSane() const {
  if (!positivo(giro) || !positivo(altezza) || ripetizioni <= 0 || rapportoSano()) return ripetizioni;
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

EsitoMotivo preparaMotivoSulBraccio(const std::optional<QImage>& arto, const std::optional<ArtoConoCm>& cono,
                                    const std::optional<QSizeF>& stesoCm, const QByteArray& modulo,
                                    const MotivoArto& motivo) {
  static_cast<void>(cono);
  static_cast<void>(motivo);
  if (!arto || arto->isNull()) return {std::nullopt, ErroreMotivo::bracciaSparito};
  if (!stesoCm || !positivo(stesoCm->width()) || !positivo(stesoCm->height()))
    return {std::nullopt, ErroreMotivo::senzaMisura};
  if (modulo.isEmpty() || QImage::fromData(modulo).isNull())
    return {std::nullopt, ErroreMotivo::moduloIllegibile};
  return {std::nullopt, ErroreMotivo::composizioneFallita};
}

}  // namespace orv
