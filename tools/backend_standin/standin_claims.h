#pragma once

// The stand-in's library claims: a device's cloud library claimed into the principal of
// the caller ("/library/v1/claim/start", answered "migrating" once, then "done"), and
// where a principal's library was claimed into ("/library/v1/claimed-into": POST names a
// principal with a proof, GET asks about the caller). A device claimed into one principal
// answers 410 "claimed_into" to a claim by another.

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace standin {

// The principal of a device: "dev:" and an id of its own, the same for the same token on
// every run, from which the token cannot be read back (it names folders, preference keys
// and what the studio shows).
std::string devicePrincipal(const std::string& token);

class StandinClaims {
 public:
  // The reply's status and JSON body for a route under "/library/v1/claim"; `caller` is
  // the principal of the request's credential; `knownDevice` says whether this back end
  // issued a device token.
  std::pair<int, std::string> route(const std::string& method, const std::string& path,
                                    const std::string& body, const std::string& caller,
                                    const std::function<bool(const std::string&)>& knownDevice);

 private:
  std::pair<int, std::string> claimedInto(const std::string& subject, bool allowed) const;

  std::map<std::string, std::string> claimedInto_;  // device principal -> principal it went to
  std::map<std::string, int> requests_;             // claim requests per device principal
};

}  // namespace standin
