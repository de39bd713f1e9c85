#pragma once

// A back-end client wired to a fresh HTTPS stand-in that only this client trusts, over
// in-memory preferences and secure store.

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>
#include <memory>

#include "platform/src/preferences.h"
#include "platform/src/secure_store.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"
#include "zr_design/src/core/api/api_client.h"
#include "zr_design/src/core/api/secure_token_storage.h"
#include "zr_design/src/core/api/versione_app.h"

namespace zr::testing {

// Version 2.4.0, build 88, read at once.
inline void fixedAppVersion() {
  VersioneApp::instance().resetForTest();
  VersioneApp::instance().setReader([] {
    return VersioneLetta{QStringLiteral("2.4.0"), QStringLiteral("88")};
  });
  VersioneApp::instance().pronta();
}

struct StandinClient {
  StandinClient() = default;
  explicit StandinClient(standin::StandinOptions options) : server(std::move(options)) {}

  standin::BackendStandin server;
  std::shared_ptr<orv::MemoryPreferences> prefs = std::make_shared<orv::MemoryPreferences>();
  std::shared_ptr<orv::MemorySecureStore> secure = std::make_shared<orv::MemorySecureStore>();
  std::shared_ptr<SecureTokenStorage> tokens = std::make_shared<SecureTokenStorage>(secure, prefs);
  int storageResets = 0;

  // The stand-in stops at once only when no connection is kept open to it. The requests a
  // test left going (the start's reachability probe) end first: a connection closed in its
  // handshake holds both threads.
  ~StandinClient() {
    EXPECT_TRUE(QTest::qWaitFor([] { return orv::HttpSession::repliesInFlight() == 0; }, 30000));
    orv::HttpSession::closeIdleConnections();
  }

  std::unique_ptr<ApiClient> makeClient() {
    return std::make_unique<ApiClient>(ApiClientOptions{QString::fromStdString(server.baseUrl()), prefs,
                                                        tokens, standin::trusting(server),
                                                        [this] { ++storageResets; }});
  }
};

}  // namespace zr::testing
