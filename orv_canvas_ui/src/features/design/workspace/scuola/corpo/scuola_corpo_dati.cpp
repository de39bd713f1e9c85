#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_dati.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {

namespace {

using Z = ZonaCorpo;

constexpr const char* kNomiZone[kZoneCorpo] = {
    "testa",
    "collo",
    "spalla",
    "petto",
    "costato",
    "pancia",
    "fianco",
    "braccioEsterno",
    "braccioInterno",
    "tricipite",
    "pieGomito",
    "puntaGomito",
    "avambraccioInterno",
    "avambraccioEsterno",
    "polso",
    "mano",
    "scapole",
    "colonna",
    "lombari",
    "glutei",
    "coscia",
    "retroCoscia",
    "ginocchio",
    "incavoGinocchio",
    "stinco",
    "polpaccio",
    "caviglia",
    "piede",
};

Poligono _rett(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Poligono _ovale() {
  Poligono punti;
  for (int i = 0; i < 12; ++i) {
    const double a = i * 2 * std::numbers::pi / 12;
    punti.emplace_back(std::cos(a) * 0.05, 0.066 + std::sin(a) * 0.066);
  }
  return punti;
}

QPointF _sp(QPointF p) {
  return {-p.x(), p.y()};
}

std::vector<Poligono> _dueLati(const Poligono& poligono) {
  Poligono specchiato;
  for (const QPointF& p : poligono) specchiato.push_back(_sp(p));
  return {poligono, specchiato};
}

std::vector<Poligono> uno(Poligono poligono) {
  return {std::move(poligono)};
}

ZoneVista costruisciDavanti() {
  const Poligono collo = _rett(-0.035, 0.125, 0.035, 0.172);
  return {
      {Z::testa, uno(_ovale())},
      {Z::collo, uno(collo)},
      {Z::spalla, _dueLati(artoBraccio().tratto(-0.12, 0.2, 1.25))},
      {Z::pieGomito, _dueLati(artoGomito().tratto(0, 1))},
      {Z::braccioEsterno, _dueLati(artoBraccio().tratto(0.2, 0.86, 1, 1))},
      {Z::braccioInterno, _dueLati(artoBraccio().tratto(0.2, 0.86, 1, -1))},
      {Z::polso, _dueLati(artoAvambraccio().tratto(0.86, 1.08, 1.2))},
      {Z::avambraccioInterno, _dueLati(artoAvambraccio().tratto(0.14, 0.86))},
      {Z::mano, _dueLati(artoMano().tratto(0.08, 1.05, 1.25))},
      {Z::petto, uno(_rett(-0.118, 0.172, 0.118, 0.29))},
      {Z::costato, _dueLati(_rett(0.035, 0.29, 0.09, 0.39))},
      {Z::fianco, _dueLati(_rett(0.058, 0.39, 0.1, 0.5))},
      {Z::pancia, uno(_rett(-0.075, 0.29, 0.075, 0.5))},
      {Z::ginocchio, _dueLati(artoGinocchio().tratto(0, 1))},
      {Z::coscia, _dueLati(artoCoscia().tratto(-0.02, 0.88))},
      {Z::caviglia, _dueLati(artoGamba().tratto(0.86, 1.04, 1.3))},
      {Z::stinco, _dueLati(artoGamba().tratto(0.1, 0.86))},
      {Z::piede, _dueLati(_rett(0.03, 0.952, 0.09, 1))},
  };
}

ZoneVista costruisciDietro() {
  return {
      {Z::testa, uno(_ovale())},
      {Z::collo, uno(_rett(-0.035, 0.125, 0.035, 0.172))},
      {Z::spalla, _dueLati(artoBraccio().tratto(-0.12, 0.2, 1.25))},
      {Z::puntaGomito, _dueLati(artoGomito().tratto(0, 1))},
      {Z::braccioEsterno, _dueLati(artoBraccio().tratto(0.2, 0.86, 1, 1))},
      {Z::tricipite, _dueLati(artoBraccio().tratto(0.2, 0.86, 1, -1))},
      {Z::polso, _dueLati(artoAvambraccio().tratto(0.86, 1.08, 1.2))},
      {Z::avambraccioEsterno, _dueLati(artoAvambraccio().tratto(0.14, 0.86))},
      {Z::mano, _dueLati(artoMano().tratto(0.08, 1.05, 1.25))},
      {Z::colonna, uno(_rett(-0.016, 0.172, 0.016, 0.47))},
      {Z::scapole, _dueLati(_rett(0.016, 0.172, 0.118, 0.32))},
      {Z::lombari, _dueLati(_rett(0.016, 0.32, 0.1, 0.47))},
      {Z::glutei, uno(_rett(-0.1, 0.47, 0.1, 0.58))},
      {Z::incavoGinocchio, _dueLati(artoGinocchio().tratto(0, 1))},
      {Z::retroCoscia, _dueLati(artoCoscia().tratto(-0.02, 0.88))},
      {Z::caviglia, _dueLati(artoGamba().tratto(0.82, 1.04, 1.3))},
      {Z::polpaccio, _dueLati(artoGamba().tratto(0.1, 0.82, 1.15))},
      {Z::piede, _dueLati(_rett(0.03, 0.952, 0.09, 1))},
  };
}

}  // namespace

const std::array<ZonaCorpo, kZoneCorpo>& tutteLeZone() {
  static const std::array<ZonaCorpo, kZoneCorpo> zone = [] {
    std::array<ZonaCorpo, kZoneCorpo> all{};
    for (int i = 0; i < kZoneCorpo; ++i) all[size_t(i)] = ZonaCorpo(i);
    return all;
  }();
  return zone;
}

QString nomeZona(ZonaCorpo zona) {
  return QString::fromLatin1(kNomiZone[int(zona)]);
}

QString chiaveZona(ZonaCorpo zona) {
  return QStringLiteral("scuola_libro.corpo_") + nomeZona(zona);
}

Invecchia invecchiaDi(ZonaCorpo zona) {
  switch (zona) {
    case Z::petto:
    case Z::costato:
    case Z::pancia:
    case Z::fianco:
    case Z::braccioInterno:
    case Z::glutei:
    case Z::retroCoscia:
      return Invecchia::cambia;
    case Z::testa:
    case Z::collo:
    case Z::mano:
    case Z::caviglia:
    case Z::piede:
      return Invecchia::consuma;
    case Z::pieGomito:
    case Z::puntaGomito:
    case Z::polso:
    case Z::ginocchio:
    case Z::incavoGinocchio:
      return Invecchia::piega;
    case Z::spalla:
    case Z::braccioEsterno:
    case Z::tricipite:
    case Z::avambraccioInterno:
    case Z::avambraccioEsterno:
    case Z::scapole:
    case Z::colonna:
    case Z::lombari:
    case Z::coscia:
    case Z::stinco:
    case Z::polpaccio:
      return Invecchia::stabile;
  }
  return Invecchia::stabile;
}

QString chiaveInvecchia(Invecchia kind) {
  static constexpr const char* kNomi[] = {"stabile", "cambia", "consuma", "piega"};
  return QStringLiteral("scuola_libro.corpo_inv_") + QString::fromLatin1(kNomi[int(kind)]);
}

QPointF Arto::fuori() const {
  const QPointF a = asse();
  const double lunghezza = std::hypot(a.x(), a.y());
  if (lunghezza == 0) return {0, 0};
  const QPointF n(-a.y() / lunghezza, a.x() / lunghezza);
  return (n.x() * inizio.x() >= 0 || inizio.x() == 0) ? n : -n;
}

Arto Arto::specchio() const {
  return {_sp(inizio), _sp(fine), raggioInizio, raggioFine};
}

Poligono Arto::tratto(double a, double b, double gonfio, int lato) const {
  const QPointF pa = punto(a);
  const QPointF pb = punto(b);
  const auto raggio = [this, gonfio](double t) {
    return (raggioInizio + (raggioFine - raggioInizio) * std::clamp(t, 0.0, 1.0)) * gonfio;
  };
  const double ra = raggio(a);
  const double rb = raggio(b);
  const QPointF n = fuori();
  const QPointF fuoriA = lato < 0 ? pa : pa + n * ra;
  const QPointF fuoriB = lato < 0 ? pb : pb + n * rb;
  const QPointF dentroA = lato >= 1 ? pa : pa - n * ra;
  const QPointF dentroB = lato >= 1 ? pb : pb - n * rb;
  return {fuoriA, fuoriB, dentroB, dentroA};
}

const Arto& artoBraccio() {
  static const Arto arto{{0.105, 0.195}, {0.15, 0.375}, 0.032, 0.026};
  return arto;
}

const Arto& artoAvambraccio() {
  static const Arto arto{{0.15, 0.375}, {0.185, 0.51}, 0.027, 0.018};
  return arto;
}

const Arto& artoMano() {
  static const Arto arto{{0.185, 0.51}, {0.205, 0.6}, 0.021, 0.017};
  return arto;
}

const Arto& artoCoscia() {
  static const Arto arto{{0.05, 0.52}, {0.055, 0.735}, 0.05, 0.034};
  return arto;
}

const Arto& artoGamba() {
  static const Arto arto{{0.055, 0.735}, {0.055, 0.945}, 0.035, 0.02};
  return arto;
}

const Arto& artoGomito() {
  static const Arto arto{artoBraccio().punto(0.86), artoAvambraccio().punto(0.14), 0.03, 0.028};
  return arto;
}

const Arto& artoGinocchio() {
  static const Arto arto{artoCoscia().punto(0.88), artoGamba().punto(0.1), 0.036, 0.034};
  return arto;
}

const std::array<const Arto*, 5>& artiDellaSagoma() {
  static const std::array<const Arto*, 5> arti{&artoBraccio(), &artoAvambraccio(), &artoMano(), &artoCoscia(),
                                               &artoGamba()};
  return arti;
}

const ZoneVista& zoneDi(VistaCorpo vista) {
  static const ZoneVista davanti = costruisciDavanti();
  static const ZoneVista dietro = costruisciDietro();
  return vista == VistaCorpo::dietro ? dietro : davanti;
}

const std::vector<Poligono>* poligoniDi(VistaCorpo vista, ZonaCorpo zona) {
  for (const auto& [z, poligoni] : zoneDi(vista)) {
    if (z == zona) return &poligoni;
  }
  return nullptr;
}

bool _dentro(const Poligono& poligono, QPointF q) {
  bool dentro = false;
  const size_t n = poligono.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const QPointF& pi = poligono[i];
    const QPointF& pj = poligono[j];
    if ((q.y() < pi.y()) != (q.y() < pj.y())) {
      const double x = (pj.x() - pi.x()) * (q.y() - pi.y()) / (pj.y() - pi.y()) + pi.x();
      if (q.x() < x) dentro = !dentro;
    }
  }
  return dentro;
}

QPointF figuraDi(VistaCorpo vista, QPointF p) {
  const double c = vista == VistaCorpo::dietro ? 0.73 : 0.27;
  return {(p.x() - c) * (4.0 / 3.0) / 0.86, (p.y() - 0.04) / 0.86};
}

std::pair<VistaCorpo, QPointF> inFigura(QPointF p) {
  const VistaCorpo vista = p.x() >= 0.5 ? VistaCorpo::dietro : VistaCorpo::davanti;
  return {vista, figuraDi(vista, p)};
}

std::optional<ZonaCorpo> zonaInFigura(VistaCorpo vista, QPointF q) {
  for (const auto& [zona, poligoni] : zoneDi(vista)) {
    for (const Poligono& poligono : poligoni) {
      if (_dentro(poligono, q)) return zona;
    }
  }
  return std::nullopt;
}

std::optional<std::pair<VistaCorpo, ZonaCorpo>> zonaDaTocco(QPointF p) {
  const auto [vista, q] = inFigura(p);
  const std::optional<ZonaCorpo> zona = zonaInFigura(vista, q);
  if (!zona) return std::nullopt;
  return std::pair{vista, *zona};
}

double angoloFra(QPointF a, QPointF b) {
  const double lunghezze = std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y());
  if (!(lunghezze > 0)) return 90;
  const double c = std::clamp((a.x() * b.x() + a.y() * b.y()) / lunghezze, -1.0, 1.0);
  return std::acos(c) * 180 / std::numbers::pi;
}

QPointF asseNelPunto(VistaCorpo vista, QPointF q) {
  using Z = ZonaCorpo;
  const std::optional<ZonaCorpo> zona = zonaInFigura(vista, q);
  if (!zona) return {0, 1};
  const Arto* arto = nullptr;
  switch (*zona) {
    case Z::braccioEsterno:
    case Z::braccioInterno:
    case Z::tricipite:
    case Z::spalla:
      arto = &artoBraccio();
      break;
    case Z::pieGomito:
    case Z::puntaGomito:
    case Z::avambraccioInterno:
    case Z::avambraccioEsterno:
    case Z::polso:
      arto = &artoAvambraccio();
      break;
    case Z::mano:
      arto = &artoMano();
      break;
    case Z::coscia:
    case Z::retroCoscia:
      arto = &artoCoscia();
      break;
    case Z::ginocchio:
    case Z::incavoGinocchio:
    case Z::stinco:
    case Z::polpaccio:
    case Z::caviglia:
      arto = &artoGamba();
      break;
    default:
      return {0, 1};
  }
  const Arto lato = q.x() >= 0 ? *arto : arto->specchio();
  const QPointF a = lato.asse();
  const double l = std::hypot(a.x(), a.y());
  return l > 0 ? a / l : QPointF(0, 1);
}

EsitoPosa valutaPosa(const lezione::PosaCorpo& bersaglio, VistaCorpo vista, QPointF q,
                     std::optional<QPointF> direzione) {
  const std::optional<ZonaCorpo> zona = zonaInFigura(vista, q);
  if (!zona) return EsitoPosa::fuori;
  if (std::find(bersaglio.zone.begin(), bersaglio.zone.end(), *zona) == bersaglio.zone.end())
    return EsitoPosa::zonaSbagliata;
  if (!bersaglio.verso) return EsitoPosa::giusto;
  if (!direzione || std::hypot(direzione->x(), direzione->y()) < 0.02) return EsitoPosa::mancaVerso;
  switch (*bersaglio.verso) {
    case VersoPosa::testaInSu:
      if (angoloFra(*direzione, {0, -1}) <= 30) return EsitoPosa::giusto;
      break;
    case VersoPosa::versoIlCorpo:
      if (std::abs(q.x()) > 1e-6 && angoloFra(*direzione, {q.x() > 0 ? -1.0 : 1.0, 0}) <= 50)
        return EsitoPosa::giusto;
      break;
    case VersoPosa::lungo: {
      const double a = angoloFra(*direzione, asseNelPunto(vista, q));
      if (a <= 25 || a >= 155) return EsitoPosa::giusto;
      break;
    }
  }
  return EsitoPosa::versoSbagliato;
}

double scalaFigura(double h) {
  return 0.86 * h;
}

QPointF origineFigura(VistaCorpo vista, double w, double h) {
  return {(vista == VistaCorpo::dietro ? 0.73 : 0.27) * w, 0.04 * h};
}

}  // namespace orv::ui
