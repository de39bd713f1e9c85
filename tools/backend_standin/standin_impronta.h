#pragma once

// The stand-in's device keys of the biometric quick sign-in: a key registered for a
// signed-in account, a one-time challenge per request, and a sign-in only for a challenge
// signed with the key (Ed25519, checked with libsodium).

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace standin {

struct TitolareImpronta {
  std::string email, studioId, token;
};

class StandinImpronta {
 public:
  // The reply's status and JSON body for "/dash/auth/impronta/<operation>"; `titolare`
  // is the account of the request's token, or none.
  std::pair<int, std::string> route(const std::string& operation, const std::string& body,
                                    const TitolareImpronta* titolare);
  std::vector<std::string> keyIds() const;
  // The registered keys as JSON text, and back (challenges are not kept: each is for one
  // request).
  std::string stato() const;
  void ripristina(const std::string& jsonText);

 private:
  struct Chiave {
    std::string pubblica;  // 32 bytes
    TitolareImpronta titolare;
  };
  std::map<std::string, Chiave> chiavi_;
  std::map<std::string, std::string> sfide_;  // challenge -> key id, used once
  int next_ = 1;
};

}  // namespace standin
