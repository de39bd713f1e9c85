#include <gtest/gtest.h>

#include "platform/testing/test_support.h"
#include "zr_design/src/core/api/api_url_policy.h"
#include "zr_design/src/core/api/versione_app.h"

namespace zr {
namespace {

const QString kProd = QStringLiteral("https://api.velmora.design");

TEST(ApiUrlPolicyTest, OnlyHttpsOnTheProductionHostPasses) {
  struct Case {
    const char* text;
    bool production;
    const char* normalized;
  } const cases[] = {
      {"https://api.velmora.design/", true, "https://api.velmora.design"},
      {"  HTTPS://API.Velmora.Design:8443/x  ", true, "HTTPS://API.Velmora.Design:8443/x"},
      {"https://API.velmora.design:8443/x", true, "https://API.velmora.design:8443/x"},
      {"http://api.velmora.design", false, "http://api.velmora.design"},
      {"https://127.0.0.1:9000", false, "https://127.0.0.1:9000"},
      {"", false, "https://api.velmora.design"},
      {"no scheme", false, "https://api.velmora.design"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(isProductionCanvasApiUrl(text, kProd), c.production) << c.text;
    EXPECT_EQ(isAllowedOrvApiBaseUrlForLink(text, kProd), c.production) << c.text;
    EXPECT_EQ(normalizeCanvasApiBaseUrl(text, kProd), QString::fromUtf8(c.normalized)) << c.text;
    EXPECT_EQ(enforceCanvasApiBaseUrlForRelease(text, kProd),
              c.production ? QString::fromUtf8(c.normalized) : kProd);
  }
}

TEST(VersioneAppTest, MinimumVersionFromARefusal) {
  struct Case {
    int status;
    const char* body;
    std::vector<QByteArray> header;
    std::optional<QString> answer;
  } const cases[] = {
      {426, R"({"error": "app_too_old", "min_version": "3.1.0"})", {}, QStringLiteral("3.1.0")},
      {426, R"({"code": "app_too_old"})", {"3.2.0", "9.9"}, QStringLiteral("3.2.0")},
      {426, "", {}, QString()},
      {426, R"({"code": "maintenance", "min_version": "3"})", {}, std::nullopt},
      {426, R"({"code": "app_too_old", "error": "other"})", {}, QString()},  // "code" wins over "error"
      {400, R"({"error": "app_too_old", "min_version": "3"})", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(versioneMinimaDalRifiuto(c.status, QByteArray(c.body), c.header), c.answer) << c.body;
  }
  EXPECT_EQ(versioneConMotore(QStringLiteral("2.4.0+88")), "2.4.0+88 (cb1424c1bb)");
  EXPECT_EQ(versioneConMotore(QString()), " (cb1424c1bb)");
}

TEST(VersioneAppTest, TheBuildsVersionIsTheOneItsWindowsVersionResourceStates) {
  const std::string resource = orv::testing::readFileBytes(ZR_WINDOWS_RESOURCE);
  ASSERT_FALSE(resource.empty()) << ZR_WINDOWS_RESOURCE;
  const VersioneLetta built = VersioneApp::delPacchetto();
  ASSERT_FALSE(built.versione.isEmpty());
  ASSERT_FALSE(built.build.isEmpty());
  const std::string stated = (built.versione + QLatin1Char('+') + built.build).toStdString();
  const std::string fields =
      (QString(built.versione).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(',') + built.build)
          .toStdString();
  for (const std::string& line :
       {"VALUE \"ProductVersion\", \"" + stated + "\"", "VALUE \"FileVersion\", \"" + stated + "\"",
        " FILEVERSION " + fields + "\n", " PRODUCTVERSION " + fields + "\n"}) {
    EXPECT_NE(resource.find(line), std::string::npos) << line;
  }
}

TEST(VersioneAppTest, UnknownVersionsLeaveOnlyTheAppName) {
  VersioneApp& app = VersioneApp::instance();
  app.resetForTest();
  app.setReader([]() -> VersioneLetta { throw std::runtime_error("no package info"); });
  app.pronta();
  ASSERT_EQ(app.intestazioni().size(), 1u);
  EXPECT_EQ(app.intestazioni()[0].first, "X-App-Name");
  app.resetForTest();
}

}  // namespace
}  // namespace zr
