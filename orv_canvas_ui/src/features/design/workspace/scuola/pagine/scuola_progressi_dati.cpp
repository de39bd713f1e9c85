#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi_dati.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::ui {

namespace {

// A vote read from the file: rounded half away from zero, then clamped as a double, so a
// huge number never overflows on its way to an int.
std::optional<int> votoLetto(const Json& valore) {
  const std::optional<double> numero = jsonNumber(valore);
  if (!numero) return std::nullopt;
  return static_cast<int>(std::clamp(std::round(*numero), 0.0, 100.0));
}

// An exercise index: decimal digits only, and within an int.
std::optional<int> indiceLetto(const std::string& nome) {
  if (nome.empty() || nome.size() > 10) return std::nullopt;
  qint64 valore = 0;
  for (const char c : nome) {
    if (c < '0' || c > '9') return std::nullopt;
    valore = valore * 10 + (c - '0');
  }
  if (valore > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(valore);
}

}  // namespace

std::optional<int> ProgressoPagina::votoDi(int indice) const {
  for (const auto& [i, v] : voti) {
    if (i == indice) return v;
  }
  return std::nullopt;
}

ProgressoPagina ProgressoPagina::conVoto(int indice, int voto, qint64 ora) const {
  if (const std::optional<int> c = votoDi(indice); c && *c >= voto) return *this;
  ProgressoPagina copia = *this;
  auto trovato = std::find_if(copia.voti.begin(), copia.voti.end(),
                              [indice](const auto& p) { return p.first == indice; });
  if (trovato != copia.voti.end()) {
    trovato->second = voto;
  } else {
    copia.voti.emplace_back(indice, voto);
  }
  copia.aggiornato = ora;
  return copia;
}

ProgressoPagina ProgressoPagina::conCoach(QString testo, int voto, qint64 ora) const {
  ProgressoPagina copia = *this;
  copia.coach = std::move(testo);
  copia.votoCoach = voto;
  copia.aggiornato = ora;
  return copia;
}

bool ProgressoPagina::fatta(bool conLibero, int numeroEsercizi) const {
  for (int i = 0; i < numeroEsercizi; ++i) {
    if (votoDi(i).value_or(0) < 65) return false;
  }
  return !conLibero || coach.has_value();
}

bool ProgressoPagina::uguale(const ProgressoPagina& altro) const {
  if (coach != altro.coach || votoCoach != altro.votoCoach || aggiornato != altro.aggiornato) return false;
  if (voti.size() != altro.voti.size()) return false;
  for (const auto& [i, v] : voti) {
    if (altro.votoDi(i) != v) return false;
  }
  return true;
}

ProgressoPagina ProgressoPagina::unisci(const ProgressoPagina& remoto) const {
  ProgressoPagina unito;
  unito.voti = voti;
  for (const auto& [i, v] : remoto.voti) {
    auto trovato =
        std::find_if(unito.voti.begin(), unito.voti.end(), [i](const auto& p) { return p.first == i; });
    if (trovato == unito.voti.end()) {
      unito.voti.emplace_back(i, v);
    } else if (v > trovato->second) {
      trovato->second = v;
    }
  }
  const bool remotoPiuNuovo = aggiornato < remoto.aggiornato;
  const ProgressoPagina* preso = remotoPiuNuovo ? &remoto : this;
  if (!preso->coach) preso = remotoPiuNuovo ? this : &remoto;
  unito.coach = preso->coach;
  unito.votoCoach = preso->coach ? preso->votoCoach : std::nullopt;
  unito.aggiornato = std::max(aggiornato, remoto.aggiornato);
  return unito;
}

Json ProgressoPagina::toJson() const {
  Json pagina = Json::object();
  Json lista = Json::object();
  for (const auto& [i, v] : voti) lista[std::to_string(i)] = v;
  pagina["voti"] = std::move(lista);
  if (coach) pagina["coach"] = coach->toStdString();
  if (votoCoach) pagina["voto_coach"] = *votoCoach;
  pagina["aggiornato"] = aggiornato;
  return pagina;
}

std::optional<ProgressoPagina> ProgressoPagina::fromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  ProgressoPagina record;
  if (const auto lista = json.find("voti"); lista != json.end() && lista->is_object()) {
    for (const auto& [nome, valore] : lista->items()) {
      const std::optional<int> indice = indiceLetto(nome);
      const std::optional<int> voto = votoLetto(valore);
      if (!indice || !voto || record.votoDi(*indice)) continue;
      record.voti.emplace_back(*indice, *voto);
    }
  }
  if (const auto coach = json.find("coach"); coach != json.end() && coach->is_string())
    record.coach = QString::fromStdString(coach->get<std::string>());
  if (const auto voto = json.find("voto_coach"); voto != json.end()) record.votoCoach = votoLetto(*voto);
  if (const auto ora = json.find("aggiornato"); ora != json.end() && ora->is_number_integer())
    record.aggiornato =
        ora->is_number_unsigned()
            ? qint64(std::min<std::uint64_t>(ora->get<std::uint64_t>(), std::uint64_t(INT64_MAX)))
            : ora->get<qint64>();
  return record;
}

const ProgressoPagina* progressoIn(const MappaProgressi& mappa, const QString& chiave) {
  for (const auto& [k, record] : mappa) {
    if (k == chiave) return &record;
  }
  return nullptr;
}

MappaProgressi conPagina(MappaProgressi mappa, const QString& chiave, ProgressoPagina record) {
  for (auto& [k, r] : mappa) {
    if (k == chiave) {
      r = std::move(record);
      return mappa;
    }
  }
  mappa.emplace_back(chiave, std::move(record));
  return mappa;
}

QString progressiInJson(const MappaProgressi& pagine) {
  Json file = Json::object();
  file["v"] = 1;
  Json lista = Json::object();
  for (const auto& [chiave, record] : pagine) {
    if (!record.vuoto()) lista[chiave.toStdString()] = record.toJson();
  }
  file["pagine"] = std::move(lista);
  return QString::fromStdString(dumpJson(file));
}

std::optional<MappaProgressi> progressiLeggibili(const QString& testo) {
  const QByteArray bytes = testo.toUtf8();
  const std::optional<Json> json =
      parseJsonWithin(std::string_view(bytes.constData(), size_t(bytes.size())), 16);
  if (!json || !json->is_object()) return std::nullopt;
  const auto v = json->find("v");
  if (v == json->end() || !v->is_number() || jsonNumber(*v) != 1.0) return std::nullopt;
  const auto pagine = json->find("pagine");
  if (pagine == json->end() || !pagine->is_object()) return std::nullopt;
  MappaProgressi mappa;
  for (const auto& [chiave, valore] : pagine->items()) {
    if (std::optional<ProgressoPagina> record = ProgressoPagina::fromJson(valore))
      mappa = conPagina(std::move(mappa), QString::fromStdString(chiave), std::move(*record));
  }
  return mappa;
}

MappaProgressi progressiDaJson(const std::optional<QString>& testo) {
  if (!testo || testo->isEmpty()) return {};
  return progressiLeggibili(*testo).value_or(MappaProgressi{});
}

MappaProgressi unisciProgressi(const MappaProgressi& locale, const MappaProgressi& remoto) {
  MappaProgressi unito = locale;
  for (const auto& [chiave, record] : remoto) {
    const ProgressoPagina* qui = progressoIn(unito, chiave);
    unito = conPagina(std::move(unito), chiave, qui ? qui->unisci(record) : record);
  }
  return unito;
}

bool progressiUguali(const MappaProgressi& a, const MappaProgressi& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [chiave, record] : a) {
    const ProgressoPagina* altro = progressoIn(b, chiave);
    if (!altro || !record.uguale(*altro)) return false;
  }
  return true;
}

}  // namespace orv::ui
