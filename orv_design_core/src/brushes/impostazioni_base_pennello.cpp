#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"

#include <algorithm>
#include <cmath>

#include "platform/src/json/json.h"

namespace orv {
namespace {

template <typename T>
std::optional<T> cerca(const std::map<QString, T>& map, const std::optional<QString>& id) {
  if (!id) return std::nullopt;
  const auto it = map.find(*id);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

void metti(std::map<QString, double>& map, const QString& id, std::optional<double> value, double low,
           double high) {
  if (value && std::isfinite(*value)) {
    map[id] = std::clamp(*value, low, high);
  } else {
    map.erase(id);
  }
}

// The object's entries with a text key, each offered to `read`; anything but an object is none.
template <typename Read>
void perOgniVoce(const Json& object, const char* key, Read read) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_object()) return;
  for (const auto& [id, value] : it->items()) read(QString::fromStdString(id), value);
}

void leggiNumeri(const Json& object, const char* key, std::map<QString, double>& into, double low,
                 double high) {
  perOgniVoce(object, key, [&](const QString& id, const Json& value) {
    if (!value.is_number()) return;
    const double v = value.get<double>();
    if (std::isfinite(v)) into[id] = std::clamp(v, low, high);
  });
}

Json comeLista(const CurvaMano& c) {
  return Json::array({c.x1, c.y1, c.x2, c.y2});
}

}  // namespace

double pressioneConVelocitaEInclinazione(double p1, double velocitaPeso, double velocitaPxS,
                                         double inclinazionePeso, double inclinazione01) {
  if (velocitaPeso == 0 && inclinazionePeso == 0) return p1;
  const double speed = std::clamp(velocitaPeso, -1.0, 1.0) * std::clamp(velocitaPxS / 1500.0, 0.0, 1.0) + 1;
  const double tilt = std::clamp(inclinazionePeso, 0.0, 1.0) * std::clamp(inclinazione01, 0.0, 1.0) + 1;
  return std::clamp(p1 * speed * tilt, 0.0, 1.0);
}

ImpostazioniBasePennello& ImpostazioniBasePennello::instance() {
  static ImpostazioniBasePennello settings;
  return settings;
}

double ImpostazioniBasePennello::pressioneDelPennello(const std::optional<QString>& brushId,
                                                      double pressure) const {
  // Each sample comes here: the splines were made when their curves were stored.
  const double p = splineGenerale_ ? splineGenerale_->valuta(pressure) : pressure;
  if (brushId) {
    if (const auto own = curva_.find(*brushId); own != curva_.end()) return own->second.spline.valuta(p);
  }
  const ManoPennello hand = cerca(mano_, brushId).value_or(ManoPennello::normale);
  // A normal hand leaves the pressure exactly as it came.
  return hand == ManoPennello::normale ? p : pressioneConLaMano(hand, p);
}

void ImpostazioniBasePennello::cambiato() {
  notifyListeners();
  if (salva_) salva_();
}

void ImpostazioniBasePennello::impostaGenerale(std::optional<CurvaMano> curva) {
  curvaGenerale_ = curva;
  splineGenerale_.reset();
  if (curva) splineGenerale_.emplace(*curva);
}

void ImpostazioniBasePennello::impostaCurvaGenerale(std::optional<CurvaMano> curva) {
  if (curva) curva = curva->sistemata();
  if (curva && curva->eDritta()) curva.reset();
  impostaGenerale(curva);
  cambiato();
}

double ImpostazioniBasePennello::velocitaSpessore(const std::optional<QString>& brushId) const {
  return cerca(velocita_, brushId).value_or(0.0);
}

double ImpostazioniBasePennello::inclinazioneSpessore(const std::optional<QString>& brushId) const {
  return cerca(inclinazione_, brushId).value_or(0.0);
}

void ImpostazioniBasePennello::impostaVelocitaSpessore(const QString& brushId, std::optional<double> weight) {
  metti(velocita_, brushId, weight, -1.0, 1.0);
  cambiato();
}

void ImpostazioniBasePennello::impostaInclinazioneSpessore(const QString& brushId,
                                                           std::optional<double> weight) {
  metti(inclinazione_, brushId, weight, 0.0, 1.0);
  cambiato();
}

std::optional<double> ImpostazioniBasePennello::correzione(const QString& brushId) const {
  return cerca(correzione_, brushId);
}

ManoPennello ImpostazioniBasePennello::mano(const QString& brushId) const {
  return cerca(mano_, brushId).value_or(ManoPennello::normale);
}

std::optional<CurvaMano> ImpostazioniBasePennello::curva(const QString& brushId) const {
  const auto own = curva_.find(brushId);
  if (own == curva_.end()) return std::nullopt;
  return own->second.curva;
}

std::vector<double> ImpostazioniBasePennello::misure(const QString& brushId) const {
  return cerca(misure_, brushId).value_or(std::vector<double>{});
}

void ImpostazioniBasePennello::impostaCorrezione(const QString& brushId, double value) {
  metti(correzione_, brushId, value, 0.0, 1.0);
  cambiato();
}

void ImpostazioniBasePennello::impostaMano(const QString& brushId, ManoPennello mano) {
  curva_.erase(brushId);
  if (mano == ManoPennello::normale) {
    mano_.erase(brushId);
  } else {
    mano_[brushId] = mano;
  }
  cambiato();
}

CurvaMano ImpostazioniBasePennello::curvaDaMostrare(const QString& brushId) const {
  if (const std::optional<CurvaMano> own = curva(brushId)) return *own;
  return curvaDellaMano(mano(brushId));
}

void ImpostazioniBasePennello::impostaCurva(const QString& brushId, std::optional<CurvaMano> c) {
  if (c) c = c->sistemata();
  if (c && !c->eDritta()) {
    curva_.insert_or_assign(brushId, CurvaConSpline(*c));
  } else {
    curva_.erase(brushId);
    mano_.erase(brushId);
  }
  cambiato();
}

void ImpostazioniBasePennello::salvaMisura(const QString& brushId, double mm) {
  if (!std::isfinite(mm) || mm <= 0) return;
  const double v = std::round(mm * 100) / 100;
  std::vector<double> sizes = misure(brushId);
  if (std::find(sizes.begin(), sizes.end(), v) != sizes.end()) return;
  if (sizes.size() >= 3) {
    const auto nearest = std::min_element(
        sizes.begin(), sizes.end(), [v](double a, double b) { return std::abs(a - v) < std::abs(b - v); });
    sizes.erase(nearest);
  }
  sizes.push_back(v);
  std::sort(sizes.begin(), sizes.end());
  misure_[brushId] = std::move(sizes);
  cambiato();
}

void ImpostazioniBasePennello::ripristina(const QString& brushId) {
  correzione_.erase(brushId);
  mano_.erase(brushId);
  velocita_.erase(brushId);
  inclinazione_.erase(brushId);
  misure_.erase(brushId);
  curva_.erase(brushId);
  cambiato();
}

Json ImpostazioniBasePennello::comeJson() const {
  const auto numeri = [](const std::map<QString, double>& map) {
    Json out = Json::object();
    for (const auto& [id, v] : map) out[id.toStdString()] = v;
    return out;
  };
  Json out = Json::object();
  out["correzione"] = numeri(correzione_);
  Json mani = Json::object();
  for (const auto& [id, m] : mano_) mani[id.toStdString()] = manoPennelloName(m).toStdString();
  out["mano"] = std::move(mani);
  out["velocita"] = numeri(velocita_);
  out["inclinazione"] = numeri(inclinazione_);
  Json misure = Json::object();
  for (const auto& [id, list] : misure_) misure[id.toStdString()] = list;
  out["misure"] = std::move(misure);
  Json curve = Json::object();
  for (const auto& [id, c] : curva_) curve[id.toStdString()] = comeLista(c.curva);
  out["curva"] = std::move(curve);
  if (curvaGenerale_) out["curvaGenerale"] = comeLista(*curvaGenerale_);
  return out;
}

void ImpostazioniBasePennello::daJson(const Json& value) {
  correzione_.clear();
  mano_.clear();
  velocita_.clear();
  inclinazione_.clear();
  misure_.clear();
  curva_.clear();
  impostaGenerale(std::nullopt);
  if (value.is_object()) {
    if (const auto it = value.find("curvaGenerale"); it != value.end())
      impostaGenerale(CurvaMano::daLista(*it));
    perOgniVoce(value, "curva", [this](const QString& id, const Json& v) {
      if (const std::optional<CurvaMano> c = CurvaMano::daLista(v))
        curva_.insert_or_assign(id, CurvaConSpline(*c));
    });
    perOgniVoce(value, "misure", [this](const QString& id, const Json& v) {
      if (!v.is_array()) return;
      std::vector<double> sizes;
      for (const Json& e : v) {
        if (sizes.size() == 3) break;
        if (!e.is_number()) continue;
        const double mm = e.get<double>();
        if (std::isfinite(mm) && mm > 0) sizes.push_back(mm);
      }
      std::sort(sizes.begin(), sizes.end());
      if (!sizes.empty()) misure_[id] = std::move(sizes);
    });
    leggiNumeri(value, "correzione", correzione_, 0.0, 1.0);
    leggiNumeri(value, "inclinazione", inclinazione_, 0.0, 1.0);
    leggiNumeri(value, "velocita", velocita_, -1.0, 1.0);
    perOgniVoce(value, "mano", [this](const QString& id, const Json& v) {
      if (!v.is_string()) return;
      if (const std::optional<ManoPennello> m =
              manoPennelloFromName(QString::fromStdString(v.get<std::string>())))
        mano_[id] = *m;
    });
  }
  notifyListeners();
}

}  // namespace orv
