#include "orv_design_core/src/model/zona_scelta.h"

#include <cmath>
#include <numbers>

#include "platform/src/json/json.h"

namespace orv {

namespace {

constexpr double kMinLato = 0.000001;
constexpr int kPuntiOvale = 96;
constexpr double kMaxPezziPiatti = 4096;

double bordoSano(double bordo) {
  return std::isfinite(bordo) && bordo > 0 ? bordo : 0;
}

QRectF rettangoloDi(const std::vector<QPointF>& punti) {
  return QRectF(punti[0], punti[1]).normalized();
}

void combinaHash(std::size_t& h, std::size_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

const ZonaScelta::ListaPezzi& listaVuota() {
  static const ZonaScelta::ListaPezzi vuota = std::make_shared<const std::vector<PezzoZona>>();
  return vuota;
}

// A piece object of the JSON form, or nothing when any of its tests fails.
std::optional<PezzoZona> pezzoDaJson(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto f = entry.find("f");
  if (f == entry.end() || !f->is_number_integer()) return std::nullopt;
  const auto codice = f->get<long long>();
  if (codice < 0 || codice > 2) return std::nullopt;
  const auto p = entry.find("p");
  if (p == entry.end() || !p->is_array() || p->size() % 2 != 0) return std::nullopt;
  PezzoZona pezzo;
  pezzo.forma = static_cast<FormaZona>(codice);
  pezzo.punti.reserve(p->size() / 2);
  for (std::size_t i = 0; i < p->size(); i += 2) {
    const auto x = jsonNumber((*p)[i]);
    const auto y = jsonNumber((*p)[i + 1]);
    if (!x || !y) return std::nullopt;
    pezzo.punti.emplace_back(*x, *y);
  }
  const auto t = entry.find("t");
  pezzo.togli = t != entry.end() && t->is_boolean() && t->get<bool>();
  return pezzo;
}

// Rounds a count of the flat form; nothing when it is not a finite number in range.
std::optional<long long> interoPiatto(double v, double massimo) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::round(v);
  if (r < 0 || r > massimo) return std::nullopt;
  return static_cast<long long>(r);
}

}  // namespace

bool PezzoZona::valido() const {
  if (forma == FormaZona::contorno) return punti.size() >= 3;
  if (punti.size() != 2) return false;
  return std::abs(punti[0].x() - punti[1].x()) > kMinLato && std::abs(punti[0].y() - punti[1].y()) > kMinLato;
}

QPainterPath PezzoZona::percorso() const {
  QPainterPath path;
  switch (forma) {
    case FormaZona::rettangolo:
      path.addRect(rettangoloDi(punti));
      break;
    case FormaZona::ovale:
      path.addEllipse(rettangoloDi(punti));
      break;
    case FormaZona::contorno:
      path.moveTo(punti.front());
      for (std::size_t i = 1; i < punti.size(); ++i) path.lineTo(punti[i]);
      path.closeSubpath();
      break;
  }
  return path;
}

std::vector<QPointF> PezzoZona::vertici() const {
  if (punti.size() != 2 || forma == FormaZona::contorno) return punti;
  const QRectF r = rettangoloDi(punti);
  if (forma == FormaZona::rettangolo) {
    return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
  }
  std::vector<QPointF> out;
  out.reserve(kPuntiOvale);
  const double rx = (r.right() - r.left()) / 2;
  const double ry = (r.bottom() - r.top()) / 2;
  for (int i = 0; i < kPuntiOvale; ++i) {
    const double a = i * 2 * std::numbers::pi / kPuntiOvale;
    out.emplace_back(r.left() + rx + std::cos(a) * rx, r.top() + ry + std::sin(a) * ry);
  }
  return out;
}

PezzoZona PezzoZona::mappato(const MappaturaPunto& mappa, bool soloAssi) const {
  PezzoZona out;
  out.togli = togli;
  if (soloAssi || forma == FormaZona::contorno) {
    out.forma = forma;
    out.punti.reserve(punti.size());
    for (const QPointF& p : punti) out.punti.push_back(mappa(p));
    return out;
  }
  out.forma = FormaZona::contorno;
  for (const QPointF& p : vertici()) out.punti.push_back(mappa(p));
  return out;
}

std::size_t PezzoZona::hashValue() const {
  std::size_t h = std::hash<int>{}(static_cast<int>(forma));
  combinaHash(h, std::hash<bool>{}(togli));
  for (const QPointF& p : punti) {
    combinaHash(h, std::hash<double>{}(p.x()));
    combinaHash(h, std::hash<double>{}(p.y()));
  }
  return h;
}

bool operator==(const PezzoZona& a, const PezzoZona& b) {
  if (a.forma != b.forma || a.togli != b.togli || a.punti.size() != b.punti.size()) return false;
  for (std::size_t i = 0; i < a.punti.size(); ++i) {
    // Exact comparison on purpose: QPointF's operator== is fuzzy.
    if (!(a.punti[i].x() == b.punti[i].x() && a.punti[i].y() == b.punti[i].y())) return false;
  }
  return true;
}

ZonaScelta::ZonaScelta() : pezzi_(listaVuota()) {}

ZonaScelta::ZonaScelta(std::vector<PezzoZona> pezzi, bool inv, double bordo)
    : pezzi_(std::make_shared<const std::vector<PezzoZona>>(std::move(pezzi))),
      inv_(inv),
      bordo_(bordoSano(bordo)) {}

ZonaScelta::ZonaScelta(ListaPezzi pezzi, bool inv, double bordo)
    : pezzi_(std::move(pezzi)), inv_(inv), bordo_(bordoSano(bordo)) {}

bool ZonaScelta::vuota() const {
  for (const PezzoZona& p : *pezzi_) {
    if (!p.togli && p.valido()) return false;
  }
  return true;
}

QPainterPath ZonaScelta::percorso(const QRectF& esterno) const {
  QPainterPath path;
  bool primo = true;
  for (const PezzoZona& p : *pezzi_) {
    if (!p.valido()) continue;
    if (primo) {
      // A first piece that cuts away has nothing to cut from.
      if (!p.togli) path = p.percorso();
      primo = false;
    } else {
      path = p.togli ? path.subtracted(p.percorso()) : path.united(p.percorso());
    }
  }
  if (!inv_) return path;
  QPainterPath fuori;
  fuori.addRect(esterno);
  return fuori.subtracted(path);
}

ZonaScelta ZonaScelta::mappata(const MappaturaPunto& mappa, double scala, bool soloAssi) const {
  std::vector<PezzoZona> pezzi;
  pezzi.reserve(pezzi_->size());
  for (const PezzoZona& p : *pezzi_) pezzi.push_back(p.mappato(mappa, soloAssi));
  return ZonaScelta(std::move(pezzi), inv_, bordo_ * scala);
}

ZonaScelta ZonaScelta::invertitaAlContrario() const {
  return ZonaScelta(pezzi_, !inv_, bordo_);
}

ZonaScelta ZonaScelta::conBordo(double larghezza) const {
  return ZonaScelta(pezzi_, inv_, larghezza);
}

ZonaScelta ZonaScelta::conPezzo(const PezzoZona& pezzo) const {
  if (!pezzo.valido()) return *this;
  auto pezzi = std::make_shared<std::vector<PezzoZona>>(*pezzi_);
  pezzi->push_back(pezzo);
  return ZonaScelta(ListaPezzi(std::move(pezzi)), inv_, bordo_);
}

Json ZonaScelta::toJson() const {
  Json out = Json::object();
  if (inv_) out["inv"] = true;
  if (bordo_ > 0) out["bordo"] = bordo_;
  Json pezzi = Json::array();
  for (const PezzoZona& p : *pezzi_) {
    Json pezzo = Json::object();
    pezzo["f"] = static_cast<int>(p.forma);
    if (p.togli) pezzo["t"] = true;
    Json numeri = Json::array();
    for (const QPointF& q : p.punti) {
      numeri.push_back(q.x());
      numeri.push_back(q.y());
    }
    pezzo["p"] = std::move(numeri);
    pezzi.push_back(std::move(pezzo));
  }
  out["pezzi"] = std::move(pezzi);
  return out;
}

std::optional<ZonaScelta> ZonaScelta::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  std::vector<PezzoZona> pezzi;
  const auto lista = value.find("pezzi");
  if (lista != value.end() && lista->is_array()) {
    for (const Json& entry : *lista) {
      if (auto pezzo = pezzoDaJson(entry)) pezzi.push_back(std::move(*pezzo));
    }
  }
  double bordo = 0;
  if (const auto b = value.find("bordo"); b != value.end()) bordo = jsonNumber(*b).value_or(0);
  const auto inv = value.find("inv");
  const bool invertita = inv != value.end() && inv->is_boolean() && inv->get<bool>();
  return ZonaScelta(std::move(pezzi), invertita, bordo);
}

std::vector<float> ZonaScelta::aNumeri() const {
  std::vector<float> out;
  std::size_t n = 3;
  for (const PezzoZona& p : *pezzi_) n += 3 + 2 * p.punti.size();
  out.reserve(n);
  out.push_back(inv_ ? 1.0f : 0.0f);
  out.push_back(static_cast<float>(bordo_));
  out.push_back(static_cast<float>(pezzi_->size()));
  for (const PezzoZona& p : *pezzi_) {
    out.push_back(static_cast<float>(static_cast<int>(p.forma)));
    out.push_back(p.togli ? 1.0f : 0.0f);
    out.push_back(static_cast<float>(p.punti.size()));
    for (const QPointF& q : p.punti) {
      out.push_back(static_cast<float>(q.x()));
      out.push_back(static_cast<float>(q.y()));
    }
  }
  return out;
}

std::optional<ZonaScelta> ZonaScelta::daNumeri(const std::vector<double>& numeri) {
  if (numeri.size() < 3) return std::nullopt;
  const auto conta = interoPiatto(numeri[2], kMaxPezziPiatti);
  if (!conta) return std::nullopt;
  std::vector<PezzoZona> pezzi;
  pezzi.reserve(static_cast<std::size_t>(*conta));
  std::size_t i = 3;
  for (long long k = 0; k < *conta; ++k) {
    if (numeri.size() - i < 3) return std::nullopt;
    const auto codice = interoPiatto(numeri[i], 2);
    if (!codice) return std::nullopt;
    const double restanti = static_cast<double>(numeri.size() - i - 3);
    // Bounded by what remains, so a damaged count cannot ask for a huge list.
    const auto punti = interoPiatto(numeri[i + 2], restanti / 2);
    if (!punti) return std::nullopt;
    PezzoZona pezzo;
    pezzo.forma = static_cast<FormaZona>(*codice);
    pezzo.togli = numeri[i + 1] >= 0.5;
    i += 3;
    pezzo.punti.reserve(static_cast<std::size_t>(*punti));
    for (long long j = 0; j < *punti; ++j, i += 2) pezzo.punti.emplace_back(numeri[i], numeri[i + 1]);
    pezzi.push_back(std::move(pezzo));
  }
  if (i != numeri.size()) return std::nullopt;
  return ZonaScelta(std::move(pezzi), numeri[0] >= 0.5, numeri[1]);
}

std::optional<ZonaScelta> ZonaScelta::daNumeri(const std::vector<float>& numeri) {
  return daNumeri(std::vector<double>(numeri.begin(), numeri.end()));
}

bool operator==(const ZonaScelta& a, const ZonaScelta& b) {
  if (a.inv_ != b.inv_ || !(a.bordo_ == b.bordo_)) return false;
  return *a.pezzi_ == *b.pezzi_;
}

}  // namespace orv
