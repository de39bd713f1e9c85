#include "zr_design/src/core/api/legal_status_read_ahead.h"

#include "platform/src/json/json.h"
#include "zr_design/src/core/api/api_client.h"

namespace zr {

QCoro::Task<orv::Json> askLegalStatus(std::shared_ptr<ApiClient> api) {
  if (api->isVelmoraLinked()) co_return co_await api->getOrvLegalStatus();
  co_return co_await api->get(QStringLiteral("/legal/status"));
}

void LegalStatusReadAhead::start(std::shared_ptr<ApiClient> api) {
  if (!api->hasAuth()) return;
  credential_ = api->authCredential();
  linked_ = api->isVelmoraLinked();
  ahead_.emplace(askLegalStatus(std::move(api)));
}

std::optional<QCoro::Task<orv::Json>> LegalStatusReadAhead::take(const ApiClient& api) {
  std::optional<QCoro::Task<orv::Json>> early = std::exchange(ahead_, std::nullopt);
  const bool same = api.authCredential() == credential_ && api.isVelmoraLinked() == linked_;
  if (!early || !same) return std::nullopt;
  return early;
}

const orv::Provider<std::shared_ptr<LegalStatusReadAhead>> legalStatusReadAheadProvider(
    [](orv::ProviderRef&) { return std::make_shared<LegalStatusReadAhead>(); });

}  // namespace zr
