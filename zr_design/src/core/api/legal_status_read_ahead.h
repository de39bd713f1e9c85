#pragma once

// The legal gate's question to the back end (does this device or account still have to
// accept the documents?), asked as soon as the start-up's client holds its credential, so
// the answer travels while the window is built. The gate takes the answer when it asks with
// the same credential, once; any other time it asks the back end itself.

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>
#include <optional>

#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

namespace zr {

class ApiClient;

// The question as the gate asks it: the account's status route when an account is signed
// in, else the device's. Only for a client that holds a credential.
QCoro::Task<orv::Json> askLegalStatus(std::shared_ptr<ApiClient> api);

class LegalStatusReadAhead {
 public:
  // Asks now, when the client holds a credential; nothing otherwise.
  void start(std::shared_ptr<ApiClient> api);
  // The answer asked ahead, when it was asked with the credential the client holds now;
  // none otherwise (and none after the first take).
  std::optional<QCoro::Task<orv::Json>> take(const ApiClient& api);

 private:
  std::optional<QCoro::Task<orv::Json>> ahead_;
  std::optional<QString> credential_;
  bool linked_ = false;
};

// The start-up's one read-ahead.
extern const orv::Provider<std::shared_ptr<LegalStatusReadAhead>> legalStatusReadAheadProvider;

}  // namespace zr
