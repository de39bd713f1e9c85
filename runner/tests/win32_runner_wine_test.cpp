// Starts the cross-built Windows program under wine against a stand-in application
// library that records what it is given and how the window looks at its first frame.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/test_support.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::vector<std::string> lines;
  std::vector<std::string> starting(const std::string& word) const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind(word + " ", 0) == 0) out.push_back(l.substr(word.size() + 1));
    return out;
  }
  std::string value(const std::string& word) const {
    const auto all = starting(word);
    return all.empty() ? "" : all.front();
  }
};

class Win32Runner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { prefix_ = new orv::testing::TempDir; }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  void SetUp() override {
    wine_ = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine_.isEmpty()) {
      if (qEnvironmentVariableIsSet("CI")) FAIL() << "wine is required in CI";
      GTEST_SKIP() << "wine is not installed: the Windows program was built but not run";
    }
  }

  Outcome run(const QStringList& arguments, std::map<std::string, std::string> env = {}) {
    const fs::path windows = std::getenv("ORV_WINDOWS_DIR");
    orv::testing::TempDir dir;
    fs::create_directories(dir / "data");
    fs::copy_file(windows / "zr_design.exe", dir / "zr_design.exe");
    fs::copy_file(windows / "test_engine" / "app.so", dir / "data" / "app.so");
    const fs::path record = dir / "record.txt";
    QProcess program;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("WINEPREFIX", QString::fromStdString(prefix_->path().string()));
    e.insert("WINEDEBUG", "-all");
    e.insert("ZR_TEST_RECORD", QString::fromStdString(record.string()));
    for (const auto& [k, v] : env) e.insert(QString::fromStdString(k), QString::fromStdString(v));
    program.setProcessEnvironment(e);
    program.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    program.start(wine_, QStringList{"zr_design.exe"} + arguments);
    Outcome out;
    if (!program.waitForFinished(240000)) {
      program.kill();
      ADD_FAILURE() << "the program did not end";
      return out;
    }
    out.exitCode = program.exitCode();
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) out.lines.push_back(line);
    return out;
  }

  QString wine_;
  static orv::testing::TempDir* prefix_;
};

orv::testing::TempDir* Win32Runner::prefix_ = nullptr;

TEST_F(Win32Runner, OpensTheWindowRegistersThePluginsAndShowsAfterTheFirstFrame) {
  const Outcome r = run({"--open", "caffè"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.starting("arg"), (std::vector<std::string>{"--open", "caffè"}));
  EXPECT_EQ(r.starting("plugin"),
            (std::vector<std::string>{"deep_links", "file_selector", "secure_storage", "local_auth",
                                      "permissions", "share", "url_launcher"}));
  EXPECT_EQ(r.value("title"), "Velmora Design");
  EXPECT_EQ(r.value("class"), "ENGINE_RUNNER_WIN32_WINDOW");
  EXPECT_EQ(r.value("frame"), "10 10 1280 720");
  EXPECT_EQ(r.value("visible_before"), "0");
  EXPECT_EQ(r.value("visible_after"), "1");
  EXPECT_EQ(r.value("child_fills"), "1");
  EXPECT_EQ(r.lines.back(), "destroyed");
}

TEST_F(Win32Runner, ScalesTheWindowToTheMonitorsDpi) {
  const Outcome r = run({}, {{"ZR_TEST_DPI", "144"}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.value("frame"), "15 15 1920 1080");
  EXPECT_TRUE(r.starting("arg").empty());
}

TEST_F(Win32Runner, WithoutAViewTheProgramEndsWithOne) {
  const Outcome r = run({}, {{"ZR_TEST_NO_VIEW", "1"}});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.starting("plugin").empty());
}

}  // namespace
