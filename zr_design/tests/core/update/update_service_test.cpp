#include "zr_design/src/core/update/update_service.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_release.h"
#include "tools/backend_standin/standin_ssl.h"
#include "zr_design/src/core/update/update_integrity.h"
#include "zr_design/tests/core/api/standin_fixture.h"

namespace zr {
namespace {

using orv::testing::waitTask;

const std::string kHash64(64, 'a');

TEST(UpdateRelease, TheBuildDecidesFirstThenTheFirstThreeVersionParts) {
  struct Case {
    const char* remote;
    long long remoteBuild;
    bool newer;
  };
  // Against the running 2.5.10 build 300.
  const Case cases[] = {
      {"2.5.9", 301, true}, {"2.6", 300, true},    {"2.5.10.9", 300, false}, {"2.5.10", 300, false},
      {"3.0.0", 0, false},  {"2.5.11", 300, true}, {"2.5.x", 300, false},    {"9.9.9", 299, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.remote) + "+" + std::to_string(c.remoteBuild));
    EXPECT_EQ(isNewerRelease(c.remote, "2.5.10", c.remoteBuild, 300), c.newer);
  }
  EXPECT_EQ(releaseKey("4.3.0", 900), QStringLiteral("4.3.0+900"));
  EXPECT_EQ(releaseKey("4.3.0", 0), QStringLiteral("4.3.0"));
}

TEST(UpdateIntegrity, OnlyA64DigitHexHashQualifies) {
  const std::string upper = "  " + std::string(32, 'A') + std::string(32, '9') + " \n";
  EXPECT_EQ(parseSha256(orv::Json(upper)), QString(32, 'a') + QString(32, '9'));
  for (const orv::Json& bad : {orv::Json(std::string(63, 'a')), orv::Json(std::string(63, 'a') + "g"),
                               orv::Json(std::string(65, 'a')), orv::Json(12), orv::Json()}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_EQ(parseSha256(bad), std::nullopt);
  }
}

TEST(UpdateIntegrity, AnEntryPathMustStayInsideTheStage) {
  EXPECT_EQ(safeArchivePath("/s/", "a\\b.txt"), QStringLiteral("/s/a/b.txt"));
  EXPECT_EQ(safeArchivePath("/s", "./a//c.txt"), QStringLiteral("/s/a/c.txt"));
  EXPECT_EQ(safeArchivePath("/s", "dir/"), QStringLiteral("/s/dir"));
  for (const char* unsafe : {"../x", "a/../../x", "a\\..\\x", "/x", "\\x", "C:x", "c:/x", ".", "./", ""}) {
    SCOPED_TRACE(unsafe);
    EXPECT_EQ(safeArchivePath("/s", unsafe), std::nullopt);
  }
}

TEST(UpdateIntegrity, OneUnsafeEntryRefusesTheWholeArchiveBeforeWritingAnything) {
  orv::testing::TempDir temp;
  const QString stage = QString::fromStdString((temp / "stage").string());
  QDir().mkpath(stage);
  const std::string good = standin::zipOf({{"a\\b.txt", "b"}, {"./a//c.txt", "c"}, {"empty/", ""}});
  ASSERT_TRUE(extractUpdateArchive(QByteArray::fromStdString(good), stage));
  EXPECT_EQ(orv::testing::readFileBytes(temp / "stage/a/b.txt"), "b");
  EXPECT_EQ(orv::testing::readFileBytes(temp / "stage/a/c.txt"), "c");
  EXPECT_TRUE(QDir(stage + "/empty").exists());
  for (const char* hostile : {"../x", "/x", "C:x", "."}) {
    SCOPED_TRACE(hostile);
    QDir(stage).removeRecursively();
    QDir().mkpath(stage);
    const std::string bad = standin::zipOf({{"first.txt", "1"}, {hostile, "x"}, {"last.txt", "2"}});
    EXPECT_FALSE(extractUpdateArchive(QByteArray::fromStdString(bad), stage));
    EXPECT_TRUE(QDir(stage).isEmpty()) << "something was written";
    EXPECT_FALSE(QFile::exists(QString::fromStdString((temp / "x").string())));
  }
  EXPECT_FALSE(extractUpdateArchive("not a zip", stage));
}

class UpdateServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VersioneApp::instance().resetForTest();
    VersioneApp::instance().setReader([] {
      return VersioneLetta{QStringLiteral("2.5.10"), QStringLiteral("300")};
    });
    service.resetForTest();
    service.setDownloadSite(QString::fromStdString(server.baseUrl()), standin::trusting(server));
    service.setPreferences(prefs);
    service.setTempFolder(QString::fromStdString(temp.path().string()));
    service.setRunning(
        UpdateService::Running{QStringLiteral("C:/Program Files/ZR Design/zr_design.exe"), 4242});
    service.setDetachedStart([this](const QString& program, const QStringList& arguments) {
      started.push_back({program, arguments});
      return true;
    });
  }
  void TearDown() override {
    service.resetForTest();
    testing::fixedAppVersion();
    orv::HttpSession::closeIdleConnections();
  }
  void publish(const orv::Json& manifest) {
    server.setReply("GET", "/downloads/manifest-canvas.json", {200, manifest.dump()});
  }
  orv::Json manifest(const char* version, long long build, orv::Json windows) const {
    return {{"version", version}, {"build_number", build}, {"platforms", {{"windows", std::move(windows)}}}};
  }
  AppUpdate release(QString url, std::optional<QString> sha) const {
    AppUpdate update;
    update.version = QStringLiteral("2.6.0");
    update.buildNumber = 301;
    update.downloadUrl = std::move(url);
    update.sha256 = std::move(sha);
    return update;
  }
  QString site(const char* path) const {
    return QString::fromStdString(server.baseUrl()) + QLatin1String(path);
  }
  std::string tempFile(const char* name) const { return (temp / name).string(); }
  // The address on the same host with another port (-1: none, so https's default).
  static QString otherPort(const QString& address, int port = 0) {
    QUrl url(address);
    url.setPort(port == 0 ? url.port() + 1 : port);
    return url.toString();
  }

  standin::BackendStandin server;
  std::shared_ptr<orv::MemoryPreferences> prefs = std::make_shared<orv::MemoryPreferences>();
  orv::testing::TempDir temp;
  UpdateService& service = UpdateService::instance();
  std::vector<std::pair<QString, QStringList>> started;
};

TEST_F(UpdateServiceTest, TheCheckAsksTheManifestPastEveryCacheWithoutTheAppsHeaders) {
  publish(manifest("2.6.0", 301, {{"url", "/downloads/x.zip"}, {"size_mb", 42.9}, {"sha256", kHash64}}));
  const qint64 before = QDateTime::currentMSecsSinceEpoch();
  const std::optional<AppUpdate> found = waitTask(service.refreshUpdateState());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->downloadUrl, site("/downloads/x.zip"));
  EXPECT_EQ(found->sizeMb, 42);
  EXPECT_EQ(service.published().value(), found);
  const auto asked = server.requestsTo("GET", "/downloads/manifest-canvas.json");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].params.size(), 1u);
  const qint64 t = std::stoll(asked[0].params.find("t")->second);
  EXPECT_GE(t, before);
  EXPECT_LE(t, QDateTime::currentMSecsSinceEpoch());
  EXPECT_EQ(asked[0].header("cache-control"), "no-cache");
  EXPECT_EQ(asked[0].header("pragma"), "no-cache");
  EXPECT_FALSE(asked[0].hasHeader("x-app-name"));
  EXPECT_FALSE(asked[0].hasHeader("authorization"));
}

TEST_F(UpdateServiceTest, WhatACheckFindsAndWhatItHides) {
  const orv::Json windows = {{"url", "/downloads/x.zip"}, {"sha256", kHash64}};
  publish(manifest("2.6.0", 301, windows));
  ASSERT_TRUE(waitTask(service.refreshUpdateState()));
  struct Case {
    const char* name;
    orv::Json manifest;
  };
  const std::vector<Case> nothing = {
      {"no build number", {{"version", "9.0.0"}, {"platforms", {{"windows", windows}}}}},
      {"no platforms", {{"version", "2.6.0"}, {"build_number", 301}}},
      {"no windows", {{"version", "2.6.0"}, {"build_number", 301}, {"platforms", {{"macos", windows}}}}},
      {"a version that is no text",
       {{"version", 3}, {"build_number", 301}, {"platforms", {{"windows", windows}}}}},
  };
  for (const Case& c : nothing) {
    SCOPED_TRACE(c.name);
    publish(c.manifest);
    ASSERT_TRUE(waitTask(service.refreshUpdateState()) == std::nullopt);
    EXPECT_EQ(service.published().value(), std::nullopt) << "the banner stays";
    publish(manifest("2.6.0", 301, windows));
    ASSERT_TRUE(waitTask(service.refreshUpdateState()));
  }
  server.setReply("GET", "/downloads/manifest-canvas.json", {500, "{}"});
  EXPECT_EQ(waitTask(service.refreshUpdateState()), std::nullopt);
  EXPECT_EQ(service.published().value(), std::nullopt);
}

// An address from the manifest that starts with "//" names a host of its own, even the
// site's: it is not joined onto the site, and no download is made from it.
TEST_F(UpdateServiceTest, AnAddressOfAnotherHostIsNotJoinedOntoTheSite) {
  const QString site = this->site("");
  const QString host = QUrl(site).authority();
  for (const QString& url : {QStringLiteral("//downloads.example/x.zip"), "//" + host + "/downloads/x.zip"}) {
    SCOPED_TRACE(url.toStdString());
    publish(manifest("2.6.0", 301, {{"url", url.toStdString()}, {"sha256", kHash64}}));
    const std::optional<AppUpdate> found = waitTask(service.refreshUpdateState());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->downloadUrl, url);
    EXPECT_FALSE(waitTask(service.downloadAndApply(*found)));
    EXPECT_EQ(service.lastFailure(), QStringLiteral("Indirizzo di aggiornamento non accettato"));
  }
  EXPECT_TRUE(server.requestsTo("GET", "/downloads/x.zip").empty());
  EXPECT_TRUE(server.requestsTo("GET", "//" + host.toStdString() + "/downloads/x.zip").empty());
}

TEST_F(UpdateServiceTest, ACheckFindingTheReleaseAlreadyShownLeavesTheBannerAlone) {
  publish(manifest("2.6.0", 301, {{"url", "/downloads/x.zip"}, {"sha256", kHash64}}));
  ASSERT_TRUE(waitTask(service.refreshUpdateState()));
  int notified = 0;
  const orv::ListenerSubscription watch(service.published(), [&] { ++notified; });
  publish(manifest("2.6.0", 301, {{"url", "/downloads/y.zip"}, {"sha256", kHash64}}));
  ASSERT_TRUE(waitTask(service.refreshUpdateState()));
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(service.published().value()->downloadUrl, site("/downloads/x.zip"));

  // The same version with a new build is a new release: published again with its own address and hash.
  const QString otherHash = QString(64, QLatin1Char('b'));
  publish(manifest("2.6.0", 302, {{"url", "/downloads/z.zip"}, {"sha256", otherHash.toStdString()}}));
  ASSERT_TRUE(waitTask(service.refreshUpdateState()));
  EXPECT_EQ(notified, 1);
  ASSERT_TRUE(service.published().value());
  EXPECT_EQ(service.published().value()->buildNumber, 302);
  EXPECT_EQ(service.published().value()->downloadUrl, site("/downloads/z.zip"));
  EXPECT_EQ(service.published().value()->sha256, otherHash);
}

TEST_F(UpdateServiceTest, AReleaseSetAsideStaysAsideAlsoAfterARestartButTheNextBuildIsOffered) {
  const orv::Json windows = {{"url", "/downloads/x.zip"}, {"sha256", kHash64}};
  publish(manifest("2.6.0", 301, windows));
  service.markVersionSkipped("2.6.0", 301);
  EXPECT_EQ(prefs->getString(UpdateService::kSkippedKey), QStringLiteral("2.6.0+301"));
  EXPECT_EQ(waitTask(service.refreshUpdateState()), std::nullopt);
  service.setPreferences(prefs);
  EXPECT_EQ(waitTask(service.refreshUpdateState()), std::nullopt);
  publish(manifest("2.6.0", 302, windows));
  EXPECT_TRUE(waitTask(service.refreshUpdateState()));
}

TEST_F(UpdateServiceTest, AnAppliedReleaseThatNeverGotInstalledIsOfferedAgainAtTheNextStart) {
  publish(manifest("2.6.0", 301, {{"url", "/downloads/x.zip"}, {"sha256", kHash64}}));
  service.markVersionApplied("2.6.0", 301);
  EXPECT_EQ(prefs->getString(UpdateService::kSkippedKey), std::nullopt);
  EXPECT_EQ(waitTask(service.refreshUpdateState()), std::nullopt) << "in this run it is on its way";
  // The copy failed and the old build started again.
  service.setPreferences(prefs);
  EXPECT_EQ(prefs->getString(UpdateService::kAppliedKey), std::nullopt);
  EXPECT_TRUE(waitTask(service.refreshUpdateState()));
  // Once installed, the key names the running build and stays.
  (void)prefs->setString(UpdateService::kAppliedKey, QStringLiteral("2.5.10+300"));
  service.setPreferences(prefs);
  EXPECT_EQ(prefs->getString(UpdateService::kAppliedKey), QStringLiteral("2.5.10+300"));
}

TEST_F(UpdateServiceTest, AnInstallIsRefusedBeforeDownloadingWithoutAnAddressOnTheSiteOrAHash) {
  struct Case {
    const char* name;
    QString url;
    std::optional<QString> sha;
    const char* failure;
  };
  const std::vector<Case> cases = {
      {"no hash", site("/downloads/x.zip"), std::nullopt,
       "Il manifest non ha l'impronta del file: aggiornamento non sicuro"},
      {"plain http", QStringLiteral("http://127.0.0.1/downloads/x.zip"), QString::fromStdString(kHash64),
       "Indirizzo di aggiornamento non accettato"},
      {"another host", QStringLiteral("https://downloads.example/x.zip"), QString::fromStdString(kHash64),
       "Indirizzo di aggiornamento non accettato"},
      {"another port of the same host", otherPort(site("/downloads/x.zip")), QString::fromStdString(kHash64),
       "Indirizzo di aggiornamento non accettato"},
      {"the default port instead of the site's", otherPort(site("/downloads/x.zip"), -1),
       QString::fromStdString(kHash64), "Indirizzo di aggiornamento non accettato"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(waitTask(service.downloadAndApply(release(c.url, c.sha))));
    EXPECT_EQ(service.lastFailure(), QString::fromUtf8(c.failure));
  }
  EXPECT_FALSE(waitTask(service.downloadAndApply(AppUpdate{})));
  EXPECT_EQ(service.lastFailure(), std::nullopt);
  EXPECT_TRUE(server.requestsTo("GET", "/downloads/x.zip").empty());
  EXPECT_TRUE(started.empty());
}

TEST_F(UpdateServiceTest, ADownloadThatDoesNotMatchItsHashIsDeleted) {
  server.setReply("GET", "/downloads/x.zip", {200, standin::zipOf({{"zr_design.exe", "new"}})});
  EXPECT_FALSE(
      waitTask(service.downloadAndApply(release(site("/downloads/x.zip"), QString::fromStdString(kHash64)))));
  EXPECT_EQ(service.lastFailure(),
            QStringLiteral("Il file scaricato non corrisponde all'impronta: scartato"));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(tempFile("ZRDesign-update.zip"))));
  EXPECT_TRUE(started.empty());
}

TEST_F(UpdateServiceTest, AProvenArchiveIsStagedAndHandedToTheScript) {
  const std::string archive = standin::zipOf({{"zr_design.exe", "new"}, {"data\\app.dll", "dll"}});
  server.setReply("GET", "/downloads/x.zip", {200, archive});
  std::vector<double> progress;
  const QString sha = QString::fromStdString(standin::sha256Hex(archive)).toUpper();
  ASSERT_TRUE(waitTask(
      service.downloadAndApply(release(site("/downloads/x.zip"), parseSha256(orv::Json(sha.toStdString()))),
                               [&](double fraction) { progress.push_back(fraction); })));
  EXPECT_EQ(service.lastFailure(), std::nullopt);
  ASSERT_FALSE(progress.empty());
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);
  EXPECT_EQ(orv::testing::readFileBytes(temp / "orv_canvas_update_stage/data/app.dll"), "dll");
  const std::string t = QDir::toNativeSeparators(QString::fromStdString(temp.path().string()))
                            .replace(QLatin1Char('/'), QLatin1Char('\\'))
                            .toStdString();
  const std::string stage = t + "\\orv_canvas_update_stage";
  EXPECT_EQ(orv::testing::readFileBytes(temp / "orv_canvas_update.bat"),
            "@echo off\n"
            ":wait_loop\n"
            "tasklist /FI \"PID eq 4242\" /NH 2>NUL | findstr /C:\"4242\" >NUL 2>&1\n"
            "if not errorlevel 1 (\n"
            "  ping -n 2 127.0.0.1 >NUL\n"
            "  goto wait_loop\n"
            ")\n"
            "ping -n 3 127.0.0.1 >NUL\n"
            "xcopy /E /Y /Q \"" +
                stage +
                "\\*\" \"C:\\Program Files\\ZR Design\\\"\n"
                "start \"\" \"C:\\Program Files\\ZR Design\\zr_design.exe\"\n"
                "rmdir /S /Q \"" +
                stage +
                "\"\n"
                "del \"%~f0\"\n");
  EXPECT_EQ(
      orv::testing::readFileBytes(temp / "orv_canvas_update.vbs"),
      "CreateObject(\"Wscript.Shell\").Run \"cmd /c \"\"" + t + "\\orv_canvas_update.bat\"\"\", 0, False");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, QStringLiteral("wscript.exe"));
  EXPECT_EQ(started[0].second, QStringList{QString::fromStdString(tempFile("orv_canvas_update.vbs"))});
}

TEST_F(UpdateServiceTest,
       AnArchiveWithAnUnsafePathLeavesNoStageAndADownloadWithoutLengthNoProgressBeforeItsEnd) {
  const std::string archive = standin::zipOf({{"ok.txt", "1"}, {"../evil.txt", "x"}});
  standin::CannedReply reply{200, archive};
  reply.chunked = true;
  server.setReply("GET", "/downloads/x.zip", reply);
  std::vector<double> progress;
  EXPECT_FALSE(waitTask(service.downloadAndApply(
      release(site("/downloads/x.zip"), QString::fromStdString(standin::sha256Hex(archive))),
      [&](double fraction) { progress.push_back(fraction); })));
  EXPECT_EQ(service.lastFailure(), QStringLiteral("Archivio con percorsi non validi: scartato"));
  EXPECT_FALSE(QDir(QString::fromStdString(tempFile("orv_canvas_update_stage"))).exists());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(tempFile("evil.txt"))));
  // The whole size is known only at the end.
  for (double fraction : progress) EXPECT_EQ(fraction, 1.0);
  EXPECT_TRUE(started.empty());
}

// The stand-in a developer run starts publishes this very build, as the maker's site does
// for an installation that is up to date: the start's check finds nothing and logs nothing.
TEST(UpdateServiceAgainstTheStandin, TheStudiosOwnBuildOnTheSiteIsNoUpdateAndNoError) {
  const VersioneLetta built = VersioneApp::delPacchetto();
  ASSERT_EQ(standin::studioRelease(), (built.versione + QLatin1Char('+') + built.build).toStdString());
  VersioneApp::instance().resetForTest();
  VersioneApp::instance().setReader([] { return VersioneApp::delPacchetto(); });
  standin::StandinOptions options;
  options.release = standin::studioRelease();
  standin::BackendStandin server(options);
  UpdateService& service = UpdateService::instance();
  service.resetForTest();
  service.setDownloadSite(QString::fromStdString(server.baseUrl()), standin::trusting(server));
  service.setPreferences(std::make_shared<orv::MemoryPreferences>());
  std::optional<AppUpdate> found;
  {
    const orv::testing::LogCapture log;
    found = waitTask(service.refreshUpdateState());
    EXPECT_TRUE(log.lines.empty()) << log.lines.join(QLatin1Char(10)).toStdString();
  }
  EXPECT_EQ(found, std::nullopt);
  EXPECT_EQ(server.requestsTo("GET", "/downloads/manifest-canvas.json").size(), 1u);
  service.resetForTest();
  testing::fixedAppVersion();
  orv::HttpSession::closeIdleConnections();
}

}  // namespace
}  // namespace zr
