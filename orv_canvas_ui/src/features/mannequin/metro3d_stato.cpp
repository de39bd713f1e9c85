#include "orv_canvas_ui/src/features/mannequin/metro3d_stato.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "platform/src/async.h"

namespace orv::ui {

GeometriaInAttesa::~GeometriaInAttesa() = default;

void GeometriaInAttesa::avvia(const MagliaInterna& modello) {
  MagliaGlbPtr maglia = modello.magliaMostrata();
  if (!maglia) {
    usaGeometria(GeometriaMetro{});
    return;
  }
  startUnawaited(u"GeometriaInAttesa: ", misura(std::move(maglia)));
}

QCoro::Task<> GeometriaInAttesa::misura(MagliaGlbPtr maglia) {
  const AliveToken vivo = vivo_.token();
  GeometriaMetro g = co_await geometriaMetroFuoriDalFilo(*maglia->positions, *maglia->indices);
  if (vivo.isAlive()) usaGeometria(std::move(g));
}

void GeometriaInAttesa::usaGeometria(GeometriaMetro geometria) {
  if (chiuso_) return;
  geometria_ = std::move(geometria);
  nuovaGeometria(*geometria_);
  pronto_ = true;
  notifyListeners();
}

void GeometriaInAttesa::dispose() {
  chiuso_ = true;
  ChangeNotifier::dispose();
}

void Metro3dStato::impostaTesto(CampoMetro campo, const QString& testo) {
  QString& t = testi_[std::size_t(campo)];
  if (t == testo) return;
  t = testo;
  notifyListeners();
}

std::optional<double> Metro3dStato::leggiCm(const QString& testo) {
  QString t = testo.trimmed();
  if (t.isEmpty()) return std::nullopt;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v) || !(v > 0)) return std::nullopt;
  return v;
}

MisureMetro Metro3dStato::misure() const {
  return {leggiCm(testo(CampoMetro::giroBase)), leggiCm(testo(CampoMetro::giroLargo)),
          leggiCm(testo(CampoMetro::lunghezza))};
}

ScalaMetro Metro3dStato::scala() const {
  if (!geometria()) return {};
  return scalaDalleMisure(*geometria(), maniglia_, misure());
}

double Metro3dStato::cmPerUnita() const {
  const double c = scala().cmPerUnita;
  return c > 0 ? c : cmPerUnitaDiPrima_;
}

void Metro3dStato::spostaLargo(std::int64_t indice) {
  if (sezioni() < 2) return;
  const std::int64_t i = std::clamp<std::int64_t>(indice, 0, sezioni() - 1);
  if (i == maniglia_ || i == geometria()->base) return;
  maniglia_ = i;
  notifyListeners();
}

void Metro3dStato::nuovaGeometria(const GeometriaMetro& geometria) {
  maniglia_ = geometria.largo;
}

void Corpo3dZonaStato::nuovaGeometria(const GeometriaMetro& geometria) {
  da_ = 0;
  a_ = geometria.sezioni.size() >= 2 ? std::int64_t(geometria.sezioni.size()) - 1 : 0;
}

void Corpo3dZonaStato::spostaDa(std::int64_t indice) {
  if (sezioni() < 2) return;
  const std::int64_t i = std::clamp<std::int64_t>(indice, 0, a_ - 1);
  if (i == da_) return;
  da_ = i;
  notifyListeners();
}

void Corpo3dZonaStato::spostaA(std::int64_t indice) {
  if (sezioni() < 2) return;
  const std::int64_t i = std::clamp<std::int64_t>(indice, da_ + 1, sezioni() - 1);
  if (i == a_) return;
  a_ = i;
  notifyListeners();
}

}  // namespace orv::ui
