#include "zr_design/src/core/api/api_client_provider.h"

#include "platform/src/preferences_provider.h"
#include "zr_design/src/core/api/secure_token_storage.h"

namespace zr {

const orv::Provider<std::shared_ptr<ApiClient>> apiClientProvider([](orv::ProviderRef& ref) {
  return std::make_shared<ApiClient>(ApiClientOptions{
      QString(), ref.read(orv::preferencesProvider), ref.read(secureTokenStorageProvider), std::nullopt, {}});
});

}  // namespace zr
