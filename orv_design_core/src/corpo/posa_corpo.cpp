#include "orv_design_core/src/corpo/posa_corpo.h"

#include <QHash>
#include <cmath>
#include <functional>

#include "platform/src/json/json.h"

namespace orv {

namespace {

bool lontanaDallIdentita(const std::vector<double>& m) {
  for (std::size_t i = 0; i < 16; ++i) {
    const double identita = (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0 : 0.0;
    if (std::fabs(m[i] - identita) > 1e-6) return true;
  }
  return false;
}

}  // namespace

PosaCorpo::PosaCorpo(const std::vector<std::pair<QString, std::vector<double>>>& voci) {
  std::vector<Voce> tenute;
  for (const auto& [nome, valori] : voci) {
    if (valori.size() != 16 || !lontanaDallIdentita(valori)) continue;
    Matrice m;
    std::copy(valori.begin(), valori.end(), m.begin());
    tenute.emplace_back(nome, m);
  }
  voci_ = std::make_shared<const std::vector<Voce>>(std::move(tenute));
}

const PosaCorpo& PosaCorpo::riposo() {
  static const PosaCorpo posa;
  return posa;
}

const PosaCorpo::Matrice* PosaCorpo::operator[](const QString& osso) const {
  for (const Voce& v : *voci_) {
    if (v.first == osso) return &v.second;
  }
  return nullptr;
}

Json PosaCorpo::toJson() const {
  Json out = Json::object();
  for (const auto& [nome, m] : *voci_)
    out[nome.toStdString()] = Json(std::vector<double>(m.begin(), m.end()));
  return out;
}

PosaCorpo PosaCorpo::fromJson(const Json& json) {
  if (!json.is_object()) return riposo();
  std::vector<std::pair<QString, std::vector<double>>> voci;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const Json& v = it.value();
    if (!v.is_array() || v.size() != 16) continue;
    std::vector<double> m;
    for (const Json& e : v) {
      if (!e.is_number()) break;
      const double x = e.get<double>();
      if (!std::isfinite(x)) break;
      m.push_back(x);
    }
    if (m.size() == 16) voci.emplace_back(QString::fromStdString(it.key()), std::move(m));
  }
  return PosaCorpo(voci);
}

bool operator==(const PosaCorpo& a, const PosaCorpo& b) {
  if (a.voci_->size() != b.voci_->size()) return false;
  for (const auto& [nome, m] : *a.voci_) {
    const PosaCorpo::Matrice* altra = b[nome];
    if (!altra) return false;
    for (std::size_t i = 0; i < 16; ++i) {
      if (!(m[i] == (*altra)[i])) return false;
    }
  }
  return true;
}

std::size_t PosaCorpo::hash() const {
  // A sum of the entries' hashes, so the order of the bones does not change it; -0 and +0
  // compare equal, so both hash as +0.
  std::size_t somma = voci_->size();
  for (const auto& [nome, m] : *voci_) {
    std::size_t h = qHash(nome);
    for (const double x : m) h = h * 1000003u ^ std::hash<double>{}(x == 0 ? 0.0 : x);
    somma += h;
  }
  return somma;
}

}  // namespace orv
