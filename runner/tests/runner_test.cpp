// Starts the built program as a user would and checks what it does.
#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <filesystem>

#include "platform/src/files/path_text.h"
#include "platform/testing/test_support.h"
#include "tools/backend_standin/backend_standin.h"

namespace {

std::filesystem::path bundleDir() {
  const char* dir = std::getenv("ORV_BUNDLE_DIR");
  return dir ? dir : "build/bundle";
}

// The studio's environment of a first start: its own folders, the stand-in as back end.
QProcessEnvironment firstStart(const orv::testing::TempDir& temp, const standin::BackendStandin& server) {
  const QString root = QString::fromStdString(temp.path().string());
  QFile pem(root + "/standin.pem");
  if (pem.open(QIODevice::WriteOnly)) pem.write(QByteArray::fromStdString(server.certificatePem()));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", root);
  env.insert("XDG_CONFIG_HOME", root + "/config");
  env.insert("XDG_DATA_HOME", root + "/data");
  env.insert("ZR_DESIGN_API_BASE_URL", QString::fromStdString(server.baseUrl()));
  env.insert("ZR_DESIGN_API_CA_FILE", pem.fileName());
  return env;
}

TEST(Runner, OpensTheMainWindowAndQuitsCleanly) {
  orv::testing::TempDir temp;
  const auto shot = temp / "window.png";
  // A back end this studio's device already accepted the legal documents on.
  standin::BackendStandin server{standin::legalAlreadyAccepted()};
  QProcess program;
  program.setProcessEnvironment(firstStart(temp, server));
  program.start(QString::fromStdString((bundleDir() / "zr_design").string()),
                {QStringLiteral("--screenshot"), QString::fromStdString(shot.string())});
  ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  const QImage image(QString::fromStdString(shot.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(1280, 720));
  // The gates let the studio through to its editor: the device registered and resolved.
  EXPECT_EQ(server.requestsTo("POST", "/canvas/v1/auth/device").size(), 1u);
  EXPECT_FALSE(server.requestsTo("GET", "/canvas/v1/identity").empty());
}

TEST(Runner, MissingApplicationLibraryIsNamed) {
  // The folder is named as it is, in UTF-8, letters outside any one code page too.
  for (const char8_t* folder : {u8"plain", u8"Disegni \u00f1 \u523a\u9752"}) {
    orv::testing::TempDir temp;
    const std::filesystem::path dir = temp.path() / std::filesystem::path(folder);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(bundleDir() / "zr_design", dir / "zr_design");
    QProcess program;
    program.start(orv::qPath(dir / "zr_design"), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_NE(program.exitCode(), 0);
    const std::string err = program.readAllStandardError().toStdString();
    EXPECT_NE(err.find("app.so"), std::string::npos) << err;
    EXPECT_NE(err.find(orv::utf8Path(dir / "data")), std::string::npos) << err;
  }
}

TEST(Runner, TheApplicationLibraryExportsTheViewControllersEntryPoints) {
  QProcess nm;
  nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                  QString::fromStdString((bundleDir() / "data" / "app.so").string())});
  if (!nm.waitForStarted(10000)) GTEST_SKIP() << "no nm on this machine";
  ASSERT_TRUE(nm.waitForFinished(30000));
  const QString symbols = QString::fromLatin1(nm.readAllStandardOutput());
  for (const char* name :
       {"zr_design_app_main", "zr_engine_create", "zr_engine_view_window", "zr_engine_register_plugin",
        "zr_engine_on_next_frame", "zr_engine_force_redraw", "zr_engine_handle_message",
        "zr_engine_reload_system_fonts", "zr_engine_dpi_for_monitor", "zr_engine_destroy"})
    EXPECT_TRUE(symbols.contains(QStringLiteral(" T ") + QLatin1String(name) + QLatin1Char('\n'))) << name;
}

}  // namespace
