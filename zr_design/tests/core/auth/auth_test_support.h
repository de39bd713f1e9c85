#pragma once

// Pieces the sign-in and settings tests share.

#include <QTest>
#include <functional>
#include <memory>

#include "zr_design/src/core/api/api_client.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"

namespace zr::testing {

// Runs the event loop until the condition holds or about thirty seconds pass: a loaded
// machine is many times slower than a quiet one.
inline bool waitUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 3000 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

// The sign-in state over `api`, with nothing to clear when the user signs out.
inline orv::ProviderOverride authOverClient(std::shared_ptr<ApiClient> api) {
  return canvasAuthProvider.overrideWith([api](orv::ProviderRef&) {
    const auto ok = []() -> QCoro::Task<> { co_return; };
    return std::make_shared<CanvasAuthNotifier>(api, PuliziaUscita(ok, ok));
  });
}

}  // namespace zr::testing
