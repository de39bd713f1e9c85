#include "orv_design_core/src/pixel_su_disco.h"

#include <QHash>

namespace orv {

namespace {

QHash<QString, int>& tabella() {
  static QHash<QString, int> vivi;
  return vivi;
}

}  // namespace

PixelSuDisco::PixelSuDisco(QString percorso, int larghezza, int altezza, bool ricaricabile)
    : percorso_(std::move(percorso)), larghezza_(larghezza), altezza_(altezza), ricaricabile_(ricaricabile) {
  ++tabella()[percorso_];
}

PixelSuDisco::~PixelSuDisco() {
  auto& t = tabella();
  const auto it = t.find(percorso_);
  if (it == t.end()) return;
  if (--it.value() <= 0) t.erase(it);
}

std::shared_ptr<PixelSuDisco> PixelSuDisco::nonRicaricabile() const {
  return std::make_shared<PixelSuDisco>(percorso_, larghezza_, altezza_, false);
}

int PixelSuDisco::riferimentiVivi(const QString& percorso) {
  return tabella().value(percorso, 0);
}

QSet<QString> PixelSuDisco::percorsiVivi() {
  const auto& t = tabella();
  return QSet<QString>(t.keyBegin(), t.keyEnd());
}

}  // namespace orv
