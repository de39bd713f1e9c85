// The studio used as a user uses it: started from its bundle on a display, a new project
// opened with a click, a stroke drawn with the pointer, the window closed; then started
// again to find the stroke on disk and on the screen.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/json/json.h"
#include "platform/testing/private_session_bus.h"
#include "platform/testing/test_support.h"
#include "runner/tests/desktop_driver.h"
#include "tools/backend_standin/backend_standin.h"

namespace {

using namespace std::chrono_literals;

const QString kTitle = QStringLiteral("Velmora Design");
const QString kNewProject = QStringLiteral("Nuovo progetto");

std::filesystem::path bundleDir() {
  const char* dir = std::getenv("ORV_BUNDLE_DIR");
  return dir ? dir : "build/bundle";
}

template <typename T>
std::optional<T> waitFor(const std::function<std::optional<T>()>& probe, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (std::optional<T> value = probe()) return value;
    std::this_thread::sleep_for(250ms);
  }
  return std::nullopt;
}

// A display of the test's own, so no other test's window lies over the studio's and
// takes its clicks.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    server_.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
         QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(5000)) return;
    for (int i = 0; i < 100 && name_.isEmpty(); ++i) {
      server_.waitForReadyRead(100);
      const QString number = QString::fromUtf8(server_.readLine()).trimmed();
      if (!number.isEmpty()) name_ = QLatin1Char(':') + number;
    }
    if (!name_.isEmpty()) qputenv("DISPLAY", name_.toUtf8());
  }
  ~PrivateDisplay() {
    server_.terminate();
    if (!server_.waitForFinished(3000)) server_.kill();
  }
  const QString& name() const { return name_; }

 private:
  QProcess server_;
  QString name_;
};

// A session bus of the test's own, so the accessibility bus it starts is this test's, with an
// unlocked secret service on it; this process's accessibility driver talks to it too.
class TestSessionBus : public orv::testing::PrivateSessionBus {
 public:
  explicit TestSessionBus(const orv::testing::TempDir& home)
      : PrivateSessionBus(home.path(), orv::testing::sourceDir() / "scripts/session-bus") {
    if (!address().isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address().toUtf8());
  }
};

// The first start's environment: folders of its own, the stand-in as back end, the
// accessibility bridge on.
QProcessEnvironment studioEnvironment(const orv::testing::TempDir& temp,
                                      const standin::BackendStandin& server, const TestSessionBus& bus) {
  const QString root = QString::fromStdString(temp.path().string());
  orv::testing::writeFileBytes(temp / "standin.pem", server.certificatePem());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", root);
  env.insert("XDG_CONFIG_HOME", root + "/config");
  env.insert("XDG_DATA_HOME", root + "/data");
  env.insert("XDG_CACHE_HOME", root + "/cache");
  // The link socket lies in the runtime folder: another run's studio must not answer it.
  env.insert("XDG_RUNTIME_DIR", root + "/run");
  env.insert("ZR_DESIGN_API_BASE_URL", QString::fromStdString(server.baseUrl()));
  env.insert("ZR_DESIGN_API_CA_FILE", root + "/standin.pem");
  env.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
  env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
  env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  env.remove("QT_QPA_PLATFORM");
  return env;
}

// The drafts' manifests under the data folder.
std::vector<std::filesystem::path> draftManifests(const orv::testing::TempDir& temp) {
  std::vector<std::filesystem::path> found;
  QDirIterator it(QString::fromStdString((temp / "data").string()), {QStringLiteral("manifest.json")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.contains(QStringLiteral("orv_canvas_drafts"))) found.push_back(path.toStdString());
  }
  return found;
}

size_t strokeCount(const orv::ui::OrvCanvasProjectLoad& project) {
  size_t count = 0;
  for (const auto& sheet : project.sheets)
    for (const auto& layer : *sheet->layers) count += layer->strokes.size();
  return count;
}

// How many points of the path show a pixel changed from the picture before, within 3 px.
int inkedPoints(const QImage& before, const QImage& after, const std::vector<QPoint>& path, QPoint origin) {
  int inked = 0;
  for (const QPoint& screen : path) {
    const QPoint p = screen - origin;
    bool changed = false;
    for (int dy = -3; dy <= 3 && !changed; ++dy)
      for (int dx = -3; dx <= 3 && !changed; ++dx) {
        const QPoint q = p + QPoint(dx, dy);
        if (!before.rect().contains(q)) continue;
        changed = before.pixel(q) != after.pixel(q);
      }
    inked += changed ? 1 : 0;
  }
  return inked;
}

// The editor has taken the portfolio's place: its new-project button is gone.
bool portfolioLeft(const e2e::DesktopDriver& desktop) {
  return waitFor<bool>(
             [&]() -> std::optional<bool> {
               if (desktop.findControl(kNewProject, QStringLiteral("push button"))) return std::nullopt;
               return true;
             },
             30s)
      .has_value();
}

// The window's picture once `shows` holds of it, or the last one taken when the time is up:
// the studio answers within a frame or two, but a loaded test machine can take seconds.
QImage grabShowing(const e2e::DesktopDriver& desktop, const QRect& window,
                   const std::function<bool(const QImage&)>& shows) {
  QImage picture = desktop.grab(window);
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (!shows(picture) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(250ms);
    picture = desktop.grab(window);
  }
  return picture;
}

class Studio {
 public:
  explicit Studio(const QProcessEnvironment& env) {
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QString::fromStdString((bundleDir() / "zr_design").string()), {});
  }
  ~Studio() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  QProcess& process() { return process_; }

 private:
  QProcess process_;
};

// Once on each road: the engine's view ("1") and the CPU painter ("0").
class AppEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(AppEndToEnd, AStrokeDrawnInANewProjectIsOnDiskAndOnScreenAfterARestartAndOneUndoneIsNot) {
  for (const char* tool : {"Xvfb", "dbus-daemon", "gnome-keyring-daemon"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << "needs " << tool;
  orv::testing::TempDir temp;
  // A back end this studio's device already accepted the legal documents on.
  standin::BackendStandin server{standin::legalAlreadyAccepted()};
  PrivateDisplay display;
  ASSERT_FALSE(display.name().isEmpty()) << "no display";
  TestSessionBus bus(temp);
  ASSERT_FALSE(bus.address().isEmpty()) << "no session bus";
  e2e::DesktopDriver desktop;
  ASSERT_TRUE(desktop.ready()) << "no X display or accessibility bus";
  QProcessEnvironment env = studioEnvironment(temp, server, bus);
  env.insert(QStringLiteral("ZR_DESIGN_VISTA_MOTORE"), QString::fromLatin1(GetParam()));

  std::vector<QPoint> path, beside;
  QImage blank;
  QRect window;
  {
    Studio studio(env);
    const std::optional<QRect> newProject =
        waitFor<QRect>([&] { return desktop.findControl(kNewProject, QStringLiteral("push button")); }, 90s);
    ASSERT_TRUE(newProject) << "the portfolio's new-project button never showed";
    desktop.click(newProject->center());
    ASSERT_TRUE(portfolioLeft(desktop));
    std::this_thread::sleep_for(2s);
    const std::optional<QRect> frame = desktop.findControl(kTitle, QStringLiteral("frame"));
    ASSERT_TRUE(frame);
    window = *frame;
    const QPoint centre = window.center();
    for (int i = 0; i <= 40; ++i) {
      path.push_back(centre + QPoint(-120 + i * 6, -30 + i * 2));
      beside.push_back(path.back() + QPoint(0, 60));
    }
    blank = desktop.grab(window);
    const auto inked = [&](const QImage& picture, const std::vector<QPoint>& points) {
      return inkedPoints(blank, picture, points, window.topLeft());
    };
    desktop.drag(path);
    const QImage drawn = grabShowing(desktop, window, [&](const QImage& p) { return inked(p, path) >= 30; });
    EXPECT_GE(inkedPoints(blank, drawn, path, window.topLeft()), 30) << "the drag left no ink along its path";
    EXPECT_LE(inkedPoints(blank, drawn, beside, window.topLeft()), 2) << "the view changed beside the stroke";
    // A second stroke beside the first, taken back.
    desktop.drag(beside);
    EXPECT_GE(
        inked(grabShowing(desktop, window, [&](const QImage& p) { return inked(p, beside) >= 30; }), beside),
        30)
        << "the second drag left no ink";
    ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+z")));
    const QImage undone =
        grabShowing(desktop, window, [&](const QImage& p) { return inked(p, beside) <= 2; });
    EXPECT_LE(inkedPoints(blank, undone, beside, window.topLeft()), 2) << "the undo left the second stroke";
    EXPECT_GE(inkedPoints(blank, undone, path, window.topLeft()), 30) << "the undo took the first stroke too";
    // Past the autosave's pause after the last edit.
    std::this_thread::sleep_for(6s);
    ASSERT_TRUE(desktop.closeWindow(kTitle));
    ASSERT_TRUE(studio.process().waitForFinished(30000));
    EXPECT_EQ(studio.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(studio.process().exitCode(), 0);
  }

  const std::vector<std::filesystem::path> manifests = draftManifests(temp);
  ASSERT_EQ(manifests.size(), 1u) << "one draft on disk";
  const std::string text = orv::testing::readFileBytes(manifests.front());
  const std::optional<orv::ui::OrvCanvasProjectLoad> project =
      orv::ui::OrvCanvasProjectCodec::decodeDocument(text);
  ASSERT_TRUE(project) << "the draft does not decode";
  EXPECT_EQ(strokeCount(*project), 1u);

  {
    Studio studio(env);
    // The only draft, listed under its default title and opened from the continue card.
    const auto draftTitle = [](const QString& name) { return name.startsWith(QStringLiteral("Progetto ")); };
    const std::optional<QRect> draft =
        waitFor<QRect>([&] { return desktop.findControl(draftTitle, QStringLiteral("push button")); }, 90s);
    ASSERT_TRUE(draft) << "the draft is not listed";
    const std::optional<QRect> open =
        desktop.findControl(QStringLiteral("Apri"), QStringLiteral("push button"));
    ASSERT_TRUE(open) << "no continue card";
    desktop.click(open->center(), 1);
    ASSERT_TRUE(portfolioLeft(desktop));
    const QImage reopened = grabShowing(desktop, window, [&](const QImage& p) {
      return inkedPoints(blank, p, path, window.topLeft()) >= 30;
    });
    EXPECT_GE(inkedPoints(blank, reopened, path, window.topLeft()), 30)
        << "the reopened draft does not show the stroke";
    EXPECT_LE(inkedPoints(blank, reopened, beside, window.topLeft()), 2)
        << "the reopened view is not the same view";
    ASSERT_TRUE(desktop.closeWindow(kTitle));
    ASSERT_TRUE(studio.process().waitForFinished(30000));
  }
}

INSTANTIATE_TEST_SUITE_P(OnEachRoad, AppEndToEnd, ::testing::Values("1", "0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param[0] == '1' ? "Engine" : "CpuPainter");
                         });

}  // namespace
