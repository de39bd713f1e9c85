#include "zr_design/src/core/api/api_di_sviluppo.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/src/base/logger.h"
#include "platform/testing/test_support.h"
#include "tools/backend_standin/backend_standin.h"

namespace zr {
namespace {

struct Env {
  const char* base;
  const char* expected;  // none: the build setting holds
};

class ApiDiSviluppoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orv::Logger::instance().setSink([this](const QString& line) { logged << line; });
  }
  void TearDown() override { orv::Logger::instance().setSink({}); }
  static QProcessEnvironment env(const QString& base, const QString& ca = {}) {
    QProcessEnvironment e;
    if (!base.isNull()) e.insert(QStringLiteral("ZR_DESIGN_API_BASE_URL"), base);
    if (!ca.isNull()) e.insert(QStringLiteral("ZR_DESIGN_API_CA_FILE"), ca);
    return e;
  }
  QStringList logged;
};

TEST_F(ApiDiSviluppoTest, OnlyAnHttpsAddressReplacesTheBuildSetting) {
  const Env cases[] = {
      {nullptr, nullptr},
      {"", nullptr},
      {"https://127.0.0.1:8443", "https://127.0.0.1:8443"},
      {" https://127.0.0.1:8443/ ", "https://127.0.0.1:8443"},
      {"http://127.0.0.1:8443", nullptr},  // credentials never travel in clear
      {"127.0.0.1:8443", nullptr},
      {"https://", nullptr},
  };
  for (const Env& c : cases) {
    logged.clear();
    const std::optional<ApiDiSviluppo> api =
        apiDallAmbiente(env(c.base ? QString::fromLatin1(c.base) : QString()));
    EXPECT_EQ(api.has_value(), c.expected != nullptr) << (c.base ? c.base : "(unset)");
    if (api && c.expected) {
      EXPECT_EQ(api->baseUrl, QString::fromLatin1(c.expected));
      EXPECT_FALSE(api->ssl.has_value());
      // The address a developer run talks to is in the log.
      EXPECT_TRUE(logged.join('\n').contains(api->baseUrl));
    }
  }
}

TEST_F(ApiDiSviluppoTest, TheCertificateFileIsTrustedBesideTheSystemOnes) {
  standin::BackendStandin server;
  orv::testing::TempDir temp;
  const QString pem = QString::fromStdString((temp / "standin.pem").string());
  QFile file(pem);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(server.certificatePem()));
  file.close();
  const auto api = apiDallAmbiente(env(QString::fromStdString(server.baseUrl()), pem));
  ASSERT_TRUE(api && api->ssl);
  const QList<QSslCertificate> trusted = api->ssl->caCertificates();
  EXPECT_TRUE(
      trusted.contains(QSslCertificate::fromData(QByteArray::fromStdString(server.certificatePem()))[0]));
  EXPECT_GE(trusted.size(), QSslConfiguration::defaultConfiguration().caCertificates().size() + 1);

  // A file that holds no certificate is named in the log and trusts nothing more.
  const auto missing = apiDallAmbiente(env(QString::fromStdString(server.baseUrl()), pem + ".none"));
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->ssl);
  EXPECT_TRUE(logged.join('\n').contains("ZR_DESIGN_API_CA_FILE"));
}

}  // namespace
}  // namespace zr
