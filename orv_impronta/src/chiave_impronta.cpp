#include "orv_impronta/src/chiave_impronta.h"

#include "platform/src/json/json.h"

namespace orv::impronta {
namespace {

QString textOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return {};
  return QString::fromStdString(found->get<std::string>());
}

// A number or a numeric text, read through its text form: 5 and "5" give 5, 1.5 gives 0.
qint64 integerOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return 0;
  const QString text = found->is_string() ? QString::fromStdString(found->get<std::string>())
                                          : QString::fromStdString(found->dump());
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  return ok ? value : 0;
}

}  // namespace

Json ChiaveImpronta::toJson() const {
  Json out = Json::object();
  out["key_id"] = keyId;
  out["seme"] = seme;
  out["email"] = email;
  out["studio_id"] = studioId;
  out["nome"] = nome;
  out["tipo"] = tipo;
  out["usato_at"] = usatoAt;
  return out;
}

bool ChiaveImpronta::stessoAccount(const QString& otherStudioId, const QString& otherEmail) const {
  return studioId.toLower() == otherStudioId.toLower() && email.toLower() == otherEmail.toLower();
}

QString ChiaveImpronta::inTesto(const std::vector<ChiaveImpronta>& records) {
  Json list = Json::array();
  for (const ChiaveImpronta& record : records) list.push_back(record.toJson());
  Json out = Json::object();
  out["v"] = 2;
  out["account"] = std::move(list);
  return QString::fromStdString(dumpJson(out));
}

std::vector<ChiaveImpronta> ChiaveImpronta::daTesto(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return {};
  const std::optional<Json> decoded = parseJson(text->toStdString());
  if (!decoded) return {};
  Json elements;
  if (decoded->is_object() && decoded->contains("account") && (*decoded)["account"].is_array()) {
    elements = (*decoded)["account"];
  } else if (decoded->is_array()) {
    elements = *decoded;
  } else {
    elements = Json::array({*decoded});
  }
  std::vector<ChiaveImpronta> out;
  for (const Json& element : elements) {
    if (std::optional<ChiaveImpronta> record = daMappa(element)) out.push_back(std::move(*record));
  }
  return out;
}

std::optional<ChiaveImpronta> ChiaveImpronta::daMappa(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  ChiaveImpronta record;
  record.keyId = textOf(value, "key_id");
  record.seme = textOf(value, "seme");
  record.email = textOf(value, "email");
  record.studioId = textOf(value, "studio_id");
  record.nome = textOf(value, "nome");
  const QString tipo = textOf(value, "tipo");
  if (!tipo.isEmpty()) record.tipo = tipo;
  record.usatoAt = integerOf(value, "usato_at");
  if (record.keyId.isEmpty() || record.seme.isEmpty()) return std::nullopt;
  return record;
}

QByteArray testoFirmato(const QString& keyId, const QString& sfida) {
  return (QStringLiteral("orv-impronta/v1\n") + keyId + QLatin1Char('\n') + sfida).toUtf8();
}

}  // namespace orv::impronta
