// Starts the built program as a user would and checks what it does.
#include <gtest/gtest.h>
#include <QImage>
#include <QProcess>

#include <filesystem>

#include "platform/testing/test_support.h"

namespace {

std::filesystem::path bundleDir() {
  const char* dir = std::getenv("ORV_BUNDLE_DIR");
  return dir ? dir : "build/bundle";
}

TEST(Runner, OpensTheMainWindowAndQuitsCleanly) {
  orv::testing::TempDir temp;
  const auto shot = temp / "window.png";
  QProcess program;
  program.start(QString::fromStdString((bundleDir() / "zr_design").string()),
                {QStringLiteral("--screenshot"), QString::fromStdString(shot.string())});
  ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  const QImage image(QString::fromStdString(shot.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(1280, 720));
}

TEST(Runner, MissingApplicationLibraryIsNamed) {
  orv::testing::TempDir temp;
  const auto copy = temp / "zr_design";
  std::filesystem::copy_file(bundleDir() / "zr_design", copy);
  QProcess program;
  program.start(QString::fromStdString(copy.string()), {});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_NE(program.exitCode(), 0);
  const std::string err = program.readAllStandardError().toStdString();
  EXPECT_NE(err.find("app.so"), std::string::npos) << err;
  EXPECT_NE(err.find((temp.path() / "data").string()), std::string::npos) << err;
}

}  // namespace
