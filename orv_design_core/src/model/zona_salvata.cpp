#include "orv_design_core/src/model/zona_salvata.h"

#include "platform/src/json/json.h"

namespace orv {

Json ZonaSalvata::toJson() const {
  Json out = Json::object();
  out["nome"] = nome;
  out["zona"] = zona.toJson();
  return out;
}

std::optional<ZonaSalvata> ZonaSalvata::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto nome = value.find("nome");
  const auto zona = value.find("zona");
  if (nome == value.end() || !nome->is_string() || zona == value.end()) return std::nullopt;
  auto letta = ZonaScelta::fromJson(*zona);
  if (!letta || letta->vuota()) return std::nullopt;
  return ZonaSalvata{nome->get<QString>(), std::move(*letta)};
}

std::vector<ZonaSalvata> ZonaSalvata::listaDa(const Json& value) {
  std::vector<ZonaSalvata> out;
  if (!value.is_array()) return out;
  for (const Json& entry : value) {
    if (auto z = fromJson(entry)) out.push_back(std::move(*z));
  }
  return out;
}

}  // namespace orv
