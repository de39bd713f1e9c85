#include "tools/backend_standin/standin_claims.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace standin {
namespace {

using Json = nlohmann::ordered_json;

std::string textOf(const Json& body, const char* key) {
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::pair<int, std::string> answer(int status, const Json& body) {
  return {status, body.dump()};
}

}  // namespace

std::string devicePrincipal(const std::string& token) {
  const std::string text = "device\n" + token;
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  char hex[2 * crypto_hash_sha256_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return "dev:" + std::string(hex, 16);
}

std::pair<int, std::string> StandinClaims::route(const std::string& method, const std::string& path,
                                                 const std::string& body, const std::string& caller,
                                                 const std::function<bool(const std::string&)>& knownDevice) {
  const Json request = Json::parse(body.empty() ? "{}" : body, nullptr, false);
  if (path == "/library/v1/claim/start" && method == "POST") {
    const std::string token = textOf(request, "from_device_token");
    if (token.empty() || !knownDevice(token)) return answer(403, Json{{"error", "principal_unresolved"}});
    const std::string from = devicePrincipal(token);
    if (from == caller) return answer(409, Json{{"error", "same_principal"}});
    const auto claimed = claimedInto_.find(from);
    if (claimed != claimedInto_.end() && claimed->second != caller) {
      return answer(410, Json{{"error", "claimed_into"}, {"principal", claimed->second}});
    }
    // The first request of a claim is still moving; the next one ends it.
    if (++requests_[from] == 1) return answer(200, Json{{"state", "migrating"}, {"retry", true}});
    claimedInto_[from] = caller;
    return answer(200, Json{{"state", "done"},
                            {"retry", false},
                            {"principal_from", from},
                            {"principal_to", caller},
                            {"moved", 0},
                            {"renamed_total", 0},
                            {"renamed", Json::array()},
                            {"renamed_truncated", false},
                            {"blobs", 0},
                            {"bytes", 0}});
  }
  if (path == "/library/v1/claimed-into" && method == "GET") return claimedInto(caller, true);
  if (path == "/library/v1/claimed-into" && method == "POST") {
    const std::string principal = textOf(request, "principal");
    // A device principal is asked about only with its own token as the proof.
    const bool device = principal.rfind("dev:", 0) == 0;
    return claimedInto(principal, !device || principal == devicePrincipal(textOf(request, "proof_token")));
  }
  return answer(404, Json{{"error", "not_found"}});
}

std::pair<int, std::string> StandinClaims::claimedInto(const std::string& subject, bool allowed) const {
  if (subject.empty()) return answer(400, Json{{"error", "principal_required"}});
  if (!allowed) return answer(403, Json{{"error", "proof_refused"}});
  const auto claimed = claimedInto_.find(subject);
  if (claimed == claimedInto_.end()) return answer(200, Json{{"subject", subject}, {"claimed", false}});
  return answer(
      200, Json{{"subject", subject}, {"claimed", true}, {"principal", claimed->second}, {"state", "done"}});
}

}  // namespace standin
