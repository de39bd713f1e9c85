#pragma once

// Whether the developer tools (stroke-tuning HUD, drawing-timing recorder) are open to the
// signed-in account: asked of the back end once per client, false until it answers.

#include <memory>

#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace zr {

class ApiClient;

class StrumentiSviluppo final : public orv::StateNotifier<bool> {
 public:
  StrumentiSviluppo() : orv::StateNotifier<bool>(false) {}

  // Asks the client for the account's role and takes the answer, unless the notifier is
  // gone by then; any failure answers false.
  static void chiedi(const std::shared_ptr<StrumentiSviluppo>& notifier, std::shared_ptr<ApiClient> client);
};

// Watches apiClientProvider.
extern const orv::NotifierProvider<StrumentiSviluppo> strumentiSviluppoProvider;

}  // namespace zr
