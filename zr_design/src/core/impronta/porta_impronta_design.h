#pragma once

// The device-key operations over the account API's "/dash/auth/impronta/" routes; the
// back end's "error" code, or "http_" and the status (0 without a reply), on a failure.

#include <memory>

#include "orv_impronta/src/porta_impronta.h"
#include "platform/src/json/json_fwd.h"

namespace zr {

class ApiClient;

class PortaImprontaDesign final : public orv::impronta::PortaImpronta {
 public:
  static inline const QString kEtichetta = QStringLiteral("zr-design-windows");

  explicit PortaImprontaDesign(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<QString> registra(QString chiavePubblica) override;
  QCoro::Task<QString> sfida(QString keyId) override;
  QCoro::Task<orv::Json> entra(QString keyId, QString sfida, QString firma) override;
  QCoro::Task<> togli(QString keyId) override;

 private:
  QCoro::Task<orv::Json> invia(QString operazione, orv::Json body, bool conSessione);
  std::shared_ptr<ApiClient> api_;
};

}  // namespace zr
