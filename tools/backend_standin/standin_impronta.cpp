#include "tools/backend_standin/standin_impronta.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace standin {
namespace {

using Json = nlohmann::ordered_json;

std::pair<int, std::string> refusal(int status, const std::string& error) {
  return {status, Json{{"ok", false}, {"error", error}}.dump()};
}

std::string fromBase64(const std::string& text) {
  std::string out(text.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return {};
  }
  out.resize(length);
  return out;
}

std::string randomHex() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace

std::pair<int, std::string> StandinImpronta::route(const std::string& operation, const std::string& body,
                                                   const TitolareImpronta* titolare) {
  if (sodium_init() < 0) return refusal(500, "crypto");
  Json in = Json::parse(body, nullptr, false);
  if (!in.is_object()) in = Json::object();
  const std::string keyId = in.value("key_id", std::string());
  if (operation == "registra") {
    if (!titolare) return refusal(401, "unauthorized_dash_token");
    const std::string pubblica = fromBase64(in.value("public_key", std::string()));
    if (pubblica.size() != crypto_sign_PUBLICKEYBYTES) return refusal(400, "public_key_invalid");
    const std::string id = "ik-" + std::to_string(next_++);
    chiavi_[id] = {pubblica, *titolare};
    return {200, Json{{"ok", true}, {"key_id", id}}.dump()};
  }
  if (operation == "togli") {
    if (!titolare) return refusal(401, "unauthorized_dash_token");
    const auto found = chiavi_.find(keyId);
    if (found != chiavi_.end() && found->second.titolare.studioId == titolare->studioId) chiavi_.erase(found);
    return {200, Json{{"ok", true}}.dump()};
  }
  const auto chiave = chiavi_.find(keyId);
  if (chiave == chiavi_.end()) return refusal(404, "key_unknown");
  if (operation == "sfida") {
    const std::string sfida = randomHex();
    sfide_[sfida] = keyId;
    return {200, Json{{"ok", true}, {"sfida", sfida}}.dump()};
  }
  if (operation != "entra") return refusal(404, "not_found");
  const std::string sfida = in.value("sfida", std::string());
  const auto issued = sfide_.find(sfida);
  if (issued == sfide_.end() || issued->second != keyId) return refusal(400, "sfida_non_valida");
  sfide_.erase(issued);
  const std::string firma = fromBase64(in.value("firma", std::string()));
  const std::string testo = "orv-impronta/v1\n" + keyId + "\n" + sfida;
  if (firma.size() != crypto_sign_BYTES ||
      crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(firma.data()),
                                  reinterpret_cast<const unsigned char*>(testo.data()), testo.size(),
                                  reinterpret_cast<const unsigned char*>(chiave->second.pubblica.data())) !=
          0) {
    return refusal(401, "firma_non_valida");
  }
  const TitolareImpronta& t = chiave->second.titolare;
  return {200, Json{{"ok", true},
                    {"token", t.token},
                    {"studio_id", t.studioId},
                    {"studio_name", t.studioId},
                    {"email", t.email}}
                   .dump()};
}

std::string StandinImpronta::stato() const {
  Json keys = Json::array();
  for (const auto& [id, chiave] : chiavi_) {
    char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
    sodium_bin2hex(hex, sizeof hex, reinterpret_cast<const unsigned char*>(chiave.pubblica.data()),
                   chiave.pubblica.size());
    keys.push_back(Json{{"id", id},
                        {"public_key_hex", hex},
                        {"email", chiave.titolare.email},
                        {"studio_id", chiave.titolare.studioId},
                        {"token", chiave.titolare.token}});
  }
  return Json{{"next", next_}, {"keys", keys}}.dump();
}

void StandinImpronta::ripristina(const std::string& jsonText) {
  const Json in = Json::parse(jsonText, nullptr, false);
  if (!in.is_object()) return;
  next_ = in.value("next", 1);
  for (const Json& key : in.value("keys", Json::array())) {
    const std::string hex = key.value("public_key_hex", std::string());
    std::string pubblica(crypto_sign_PUBLICKEYBYTES, '\0');
    std::size_t length = 0;
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(pubblica.data()), pubblica.size(), hex.data(),
                       hex.size(), nullptr, &length, nullptr) != 0 ||
        length != pubblica.size())
      continue;
    chiavi_[key.value("id", std::string())] = {
        pubblica,
        {key.value("email", std::string()), key.value("studio_id", std::string()),
         key.value("token", std::string())}};
  }
}

std::vector<std::string> StandinImpronta::keyIds() const {
  std::vector<std::string> out;
  for (const auto& [id, chiave] : chiavi_) out.push_back(id);
  return out;
}

}  // namespace standin
