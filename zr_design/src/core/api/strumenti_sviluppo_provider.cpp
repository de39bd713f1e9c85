#include "zr_design/src/core/api/strumenti_sviluppo_provider.h"

#include "platform/src/base/logger.h"
#include "zr_design/src/core/api/api_client.h"
#include "zr_design/src/core/api/api_client_provider.h"

namespace zr {
namespace {

QCoro::Task<> chiediRuolo(std::shared_ptr<ApiClient> client, std::weak_ptr<StrumentiSviluppo> target) {
  bool superAdmin = false;
  try {
    superAdmin = co_await client->isPlatformSuperAdmin();
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("account role not read"));
  }
  if (const std::shared_ptr<StrumentiSviluppo> held = target.lock()) held->setState(superAdmin);
}

}  // namespace

void StrumentiSviluppo::chiedi(const std::shared_ptr<StrumentiSviluppo>& notifier,
                               std::shared_ptr<ApiClient> client) {
  if (notifier && client) chiediRuolo(std::move(client), notifier);
}

const orv::NotifierProvider<StrumentiSviluppo> strumentiSviluppoProvider([](orv::ProviderRef& ref) {
  auto notifier = std::make_shared<StrumentiSviluppo>();
  StrumentiSviluppo::chiedi(notifier, ref.watch(apiClientProvider));
  return notifier;
});

}  // namespace zr
