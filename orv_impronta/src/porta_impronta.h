#pragma once

// The back end's side of the device keys: register a public key, hand out a challenge,
// sign in with a signed challenge, remove a key. Refusals throw ErroreImpronta.

#include <qcoro/qcorotask.h>

#include <QString>

#include "platform/src/json/json_fwd.h"

namespace orv::impronta {

class PortaImpronta {
 public:
  virtual ~PortaImpronta() = default;
  // The new key id; the public key and the answer are standard Base64 and text.
  virtual QCoro::Task<QString> registra(QString chiavePubblica) = 0;
  virtual QCoro::Task<QString> sfida(QString keyId) = 0;
  // The back end's reply object, for the sign-in handler.
  virtual QCoro::Task<Json> entra(QString keyId, QString sfida, QString firma) = 0;
  virtual QCoro::Task<> togli(QString keyId) = 0;
};

}  // namespace orv::impronta
