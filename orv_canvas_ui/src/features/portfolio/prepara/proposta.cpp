#include "orv_canvas_ui/src/features/portfolio/prepara/proposta.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <limits>

#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString testoDi(const Json& object, const char* key) {
  return rowText(object, key).trimmed();
}

std::optional<double> misuraDa(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return std::nullopt;
  const std::optional<double> value = jsonNumber(*found);
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

double numeroO(const Json& object, const char* key, double fallback) {
  const auto found = object.find(key);
  if (found == object.end()) return fallback;
  return jsonNumber(*found).value_or(fallback);
}

int sceltaDa(const Json& object) {
  const auto found = object.find("scelta");
  if (found == object.end() || !found->is_number_integer()) return 0;
  if (found->is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(found->get<uint64_t>(), 2));
  return static_cast<int>(std::clamp<int64_t>(found->get<int64_t>(), 0, 2));
}

// A real as whole centimetres, halves away from zero, kept inside int.
int cmInteri(double value) {
  const double rounded = std::round(value);
  if (!(rounded > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(rounded < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

const char* nomeEsito(TipoEsito tipo) {
  return tipo == TipoEsito::approvato ? "approvato" : "cambi";
}

}  // namespace

QString nomeCampo(CampoProposta campo) {
  switch (campo) {
    case CampoProposta::zona:
      return QStringLiteral("zona");
    case CampoProposta::misura:
      return QStringLiteral("misura");
    case CampoProposta::sedute:
      return QStringLiteral("sedute");
    case CampoProposta::tempo:
      return QStringLiteral("tempo");
    case CampoProposta::prezzo:
      return QStringLiteral("prezzo");
    case CampoProposta::acconto:
      return QStringLiteral("acconto");
  }
  return {};
}

PosizionePelle PosizionePelle::copia(const Modifica& m) const {
  return {m.dx.value_or(dx), m.dy.value_or(dy), m.scala.value_or(scala), m.rotazione.value_or(rotazione)};
}

Json PosizionePelle::toJson() const {
  Json out = Json::object();
  out["dx"] = dx;
  out["dy"] = dy;
  out["scala"] = scala;
  out["rotazione"] = rotazione;
  return out;
}

PosizionePelle PosizionePelle::fromJson(const Json& value) {
  const PosizionePelle base;
  if (!value.is_object()) return base;
  return {std::clamp(numeroO(value, "dx", base.dx), 0.0, 1.0),
          std::clamp(numeroO(value, "dy", base.dy), 0.0, 1.0),
          std::clamp(numeroO(value, "scala", base.scala), kScalaMin, kScalaMax),
          numeroO(value, "rotazione", base.rotazione)};
}

Json EsitoProposta::toJson() const {
  Json out = Json::object();
  out["tipo"] = nomeEsito(tipo);
  out["data"] = data.toUTC().toString(Qt::ISODateWithMs);
  if (!nota.isEmpty()) out["nota"] = nota;
  if (firma) out["firma"] = *firma;
  return out;
}

std::optional<EsitoProposta> EsitoProposta::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto tipo = value.find("tipo");
  if (tipo == value.end() || !tipo->is_string()) return std::nullopt;
  EsitoProposta out;
  if (*tipo == "approvato") {
    out.tipo = TipoEsito::approvato;
  } else if (*tipo == "cambi") {
    out.tipo = TipoEsito::cambi;
  } else {
    return std::nullopt;
  }
  const auto data = value.find("data");
  const QString text = data != value.end() && data->is_string() ? data->get<QString>() : QString();
  const QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!when.isValid()) return std::nullopt;
  out.data = when.toLocalTime();
  out.nota = rowText(value, "nota");
  const auto firma = value.find("firma");
  if (firma != value.end() && firma->is_string()) out.firma = firma->get<QString>();
  return out;
}

Proposta Proposta::copia(const Modifica& m) const {
  Proposta out = *this;
  if (m.zona) out.zona = *m.zona;
  if (m.togliMisura) {
    out.larghezzaCm.reset();
    out.altezzaCm.reset();
  } else {
    if (m.larghezzaCm) out.larghezzaCm = m.larghezzaCm;
    if (m.altezzaCm) out.altezzaCm = m.altezzaCm;
  }
  if (m.sedute) out.sedute = *m.sedute;
  if (m.tempo) out.tempo = *m.tempo;
  if (m.prezzo) out.prezzo = *m.prezzo;
  if (m.acconto) out.acconto = *m.acconto;
  if (m.versioni) out.versioni = *m.versioni;
  if (m.scelta) out.scelta = *m.scelta;
  if (m.posizioni) out.posizioni = *m.posizioni;
  if (m.sfondo) out.sfondo = *m.sfondo;
  if (m.foto) out.foto = m.foto;
  if (m.togliEsito) {
    out.esito.reset();
  } else if (m.esito) {
    out.esito = m.esito;
  }
  return out;
}

std::vector<QString> Proposta::idVersioni(const QString& ownId) const {
  std::vector<QString> out{ownId};
  for (const QString& id : versioni) {
    if (out.size() >= kMaxVersioni) break;
    if (id != ownId) out.push_back(id);
  }
  return out;
}

PosizionePelle Proposta::posizione(const QString& versionId) const {
  const auto found = posizioni.find(versionId);
  return found == posizioni.end() ? PosizionePelle{} : found->second;
}

std::optional<MisuraCm> Proposta::misuraAdesso(const QString& versionId) const {
  if (!larghezzaCm || !altezzaCm) return std::nullopt;
  const double scala = posizione(versionId).scala;
  return MisuraCm{cmInteri(*larghezzaCm * scala), cmInteri(*altezzaCm * scala)};
}

Json Proposta::toJson() const {
  Json out = Json::object();
  if (!zona.isEmpty()) out["zona"] = zona;
  if (larghezzaCm) out["larghezzaCm"] = *larghezzaCm;
  if (altezzaCm) out["altezzaCm"] = *altezzaCm;
  if (!sedute.isEmpty()) out["sedute"] = sedute;
  if (!tempo.isEmpty()) out["tempo"] = tempo;
  if (!prezzo.isEmpty()) out["prezzo"] = prezzo;
  if (!acconto.isEmpty()) out["acconto"] = acconto;
  if (!versioni.empty()) {
    Json list = Json::array();
    for (const QString& id : versioni) list.push_back(id);
    out["versioni"] = std::move(list);
  }
  if (scelta != 0) out["scelta"] = scelta;
  if (!posizioni.empty()) {
    Json map = Json::object();
    for (const auto& [id, where] : posizioni) map[id.toStdString()] = where.toJson();
    out["posizioni"] = std::move(map);
  }
  out["sfondo"] = sfondo == SfondoPelle::foto ? "foto" : "manichino";
  if (foto) out["foto"] = *foto;
  if (esito) out["esito"] = esito->toJson();
  return out;
}

Proposta Proposta::fromJson(const Json& value) {
  Proposta out;
  if (!value.is_object()) return out;
  out.zona = testoDi(value, "zona");
  out.larghezzaCm = misuraDa(value, "larghezzaCm");
  out.altezzaCm = misuraDa(value, "altezzaCm");
  out.sedute = testoDi(value, "sedute");
  out.tempo = testoDi(value, "tempo");
  out.prezzo = testoDi(value, "prezzo");
  out.acconto = testoDi(value, "acconto");
  if (const auto list = value.find("versioni"); list != value.end() && list->is_array()) {
    for (const Json& id : *list) {
      out.versioni.push_back(id.is_string() ? id.get<QString>() : QString::fromStdString(dumpJson(id)));
    }
  }
  out.scelta = sceltaDa(value);
  if (const auto map = value.find("posizioni"); map != value.end() && map->is_object()) {
    for (const auto& [id, where] : map->items()) {
      out.posizioni[QString::fromStdString(id)] = PosizionePelle::fromJson(where);
    }
  }
  if (const auto bg = value.find("sfondo"); bg != value.end() && *bg == "foto")
    out.sfondo = SfondoPelle::foto;
  if (const auto foto = value.find("foto"); foto != value.end() && foto->is_string()) {
    out.foto = foto->get<QString>();
  }
  if (const auto esito = value.find("esito"); esito != value.end())
    out.esito = EsitoProposta::fromJson(*esito);
  return out;
}

Proposta Proposta::carica(const PortfolioStore& store, const QString& projectId) {
  for (const Json& row : store.loadEntries()) {
    if (rowText(row, "id") != projectId) continue;
    const auto found = row.find("proposta");
    return found == row.end() ? Proposta{} : fromJson(*found);
  }
  return {};
}

Status Proposta::salva(PortfolioStore& store, const QString& projectId) const {
  return store.updateProposta(projectId, toJson());
}

FileProposta Proposta::cartella(const LibraryPlace& place, const QString& projectId) {
  const std::filesystem::path root = place.namespaceDir(QString::fromLatin1(kCartelle));
  const std::filesystem::path folder = projectFolderUnder(root, projectId);
  return {makeOwnFolders(place.dataRoot, folder), folder};
}

FileProposta Proposta::scriviFile(const LibraryPlace& place, const QString& projectId, const QString& name,
                                  const QByteArray& bytes) {
  FileProposta folder = cartella(place, projectId);
  if (!folder.status.ok()) return folder;
  const std::filesystem::path file = folder.path / name.toStdU16String();
  return {writeFileAtomic(file, bytes), file};
}

QString etichettaCampo(CampoProposta campo) {
  const std::shared_ptr<const S> strings = S::current();
  switch (campo) {
    case CampoProposta::zona:
      return strings->t(QStringLiteral("portfolio.prepara_zona"));
    case CampoProposta::misura:
      return strings->t(QStringLiteral("portfolio.prepara_misura"));
    case CampoProposta::sedute:
      return strings->t(QStringLiteral("portfolio.prepara_sedute"));
    case CampoProposta::tempo:
      return strings->t(QStringLiteral("portfolio.prepara_tempo"));
    case CampoProposta::prezzo:
      return strings->t(QStringLiteral("portfolio.prepara_prezzo"));
    case CampoProposta::acconto:
      return strings->t(QStringLiteral("portfolio.prepara_acconto"));
  }
  return {};
}

QString valoreCampo(const Proposta& proposta, CampoProposta campo, const QString& versionId) {
  switch (campo) {
    case CampoProposta::zona:
      return proposta.zona;
    case CampoProposta::sedute:
      return proposta.sedute;
    case CampoProposta::tempo:
      return proposta.tempo;
    case CampoProposta::prezzo:
      return proposta.prezzo;
    case CampoProposta::acconto:
      return proposta.acconto;
    case CampoProposta::misura:
      break;
  }
  const std::optional<MisuraCm> size = proposta.misuraAdesso(versionId);
  if (!size) return {};
  return S::current()->t(QStringLiteral("portfolio.prepara_misura_cm"),
                         {{QStringLiteral("l"), QString::number(size->larghezza)},
                          {QStringLiteral("a"), QString::number(size->altezza)}});
}

QString dataProposta(const QDateTime& when) {
  const std::shared_ptr<const S> strings = S::current();
  QString month = strings->t(QStringLiteral("portfolio.month_%1").arg(when.date().month()));
  static const QStringList lowerCase{QStringLiteral("it"), QStringLiteral("es"), QStringLiteral("pt"),
                                     QStringLiteral("fr")};
  if (lowerCase.contains(strings->lang())) month = month.toLower();
  return QString::number(when.date().day()) + QLatin1Char(' ') + month;
}

}  // namespace orv::ui
