// The studio's start as a user gets it: the bundle's program from its launch until the
// first page that waits for the user has its picture (its screenshot option grabs the window
// once the gates let it through, after one more frame, and quits), beside a bare Qt program
// that shows one window of the studio's size and grabs it after the same last wait; and a
// sign-in through the sign-in controller beside one bare POST of the same request to the
// same stand-in.
//
// A start is timed from the launch to the moment the picture is written (the file's time),
// less the last wait both sides make: the figure is the time until the page is ready, and
// leaves out how each program ends. The first start shows the consent page; a start after the
// consent was given shows the application. Every iteration checks that each program exited
// cleanly with a picture of the window that is no plain colour.
//
// Both programs run on a session bus of their own with an unlocked keyring, as scripts/run
// gives the studio: a first start is a new computer (an empty keyring, so the studio registers
// its device), and a start after the consent reads the device it stored, as a user's does.
//
// The window benchmark needs a display (run it under xvfb-run).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/src/secure_store.h"
#include "platform/testing/private_session_bus.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"
#include "zr_design/src/core/api/api_client.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/legal/device_legal_prefs.h"
#include "zr_design/src/main_window.h"

namespace {

using orv::testing::waitTask;

// The studio waits this long after its gates settled before it grabs (app_main.cpp).
constexpr int kLastFrameMs = 300;
const char* const kBareWindow = "--finestra-nuda";

double seconds(const QElapsedTimer& timer) {
  return double(timer.nsecsElapsed()) / 1e9;
}

// The peer program: one window of the studio's size, grabbed after its first frame and
// the same last wait.
int bareWindowMain(int argc, char** argv, const QString& shot) {
  QApplication app(argc, argv);
  QWidget window;
  window.setGeometry(zr::MainWindow::kLeft, zr::MainWindow::kTop, zr::MainWindow::kWidth,
                     zr::MainWindow::kHeight);
  window.show();
  QTimer::singleShot(kLastFrameMs, &window, [&window, shot] {
    const bool saved = window.grab().save(shot, "BMP");
    QCoreApplication::exit(saved ? 0 : 3);
  });
  return app.exec();
}

// A picture of a window of the studio's size and, for a page, not one plain colour (the
// bare window is one).
bool showsAPage(const QImage& picture, bool plainIsEmpty) {
  if (picture.isNull() || picture.width() < zr::MainWindow::kWidth / 2) return false;
  if (!plainIsEmpty) return true;
  const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb first = pixels.pixel(0, 0);
  for (int y = 0; y < pixels.height(); y += 7) {
    for (int x = 0; x < pixels.width(); x += 7) {
      if (pixels.pixel(x, y) != first) return true;
    }
  }
  return false;
}

// Runs a program to its end; answers the seconds from its launch until its picture was
// written, when it exited with 0, the picture shows a page and the program's error channel
// holds `says` (when given).
std::optional<double> secondsToPicture(const QString& program, const QStringList& arguments,
                                       const QProcessEnvironment& env, const QString& shot,
                                       const char* says = nullptr) {
  QFile::remove(shot);
  QProcess process;
  process.setProcessEnvironment(env);
  const auto launched = std::filesystem::file_time_type::clock::now();
  process.start(program, arguments);
  if (!process.waitForFinished(120'000)) return std::nullopt;
  const QByteArray errors = process.readAllStandardError();
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  if (!showsAPage(QImage(shot), says != nullptr)) return std::nullopt;
  if (says && !errors.contains(says)) return std::nullopt;
  const auto written = std::filesystem::last_write_time(shot.toStdString());
  return std::chrono::duration<double>(written - launched).count();
}

// A session bus with its keyring in `root`.
std::unique_ptr<orv::testing::PrivateSessionBus> busIn(const std::filesystem::path& root) {
  return std::make_unique<orv::testing::PrivateSessionBus>(
      root, std::filesystem::path(ORV_BENCH_SOURCE_ROOT) / "scripts/session-bus");
}

// A home for the studio: empty home and data folders, the stand-in as back end, the bus.
QProcessEnvironment startIn(const std::filesystem::path& root, const standin::BackendStandin& server,
                            const QString& pem, const orv::testing::PrivateSessionBus& bus) {
  const QString home = QString::fromStdString(root.string());
  std::filesystem::create_directories(root);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", home + "/config");
  env.insert("XDG_DATA_HOME", home + "/data");
  env.insert("ZR_DESIGN_API_BASE_URL", QString::fromStdString(server.baseUrl()));
  env.insert("ZR_DESIGN_API_CA_FILE", pem);
  env.insert("LP_NUM_THREADS", "0");
  env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
  env.insert("XDG_RUNTIME_DIR", bus.runtimeFolder());
  return env;
}

// Every preferences file a start left under `root`.
std::vector<std::filesystem::path> preferenceFiles(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().filename() == "preferences.ini") out.push_back(entry.path());
  }
  return out;
}

// The consent given in every preferences file under `root`; false when there is none.
bool giveConsent(const std::filesystem::path& root) {
  const std::vector<std::filesystem::path> files = preferenceFiles(root);
  for (const std::filesystem::path& file : files) {
    orv::SettingsPreferences prefs(QString::fromStdString(file.string()));
    if (!zr::DeviceLegalPrefs::markAccepted(prefs)) return false;
  }
  return !files.empty();
}

// Arg 0: a first start (the consent page); 1: a start after the consent (the application).
void BM_StartupToApplicationBesideBareWindow(benchmark::State& state) {
  const bool consented = state.range(0) == 1;
  QTemporaryDir temp;
  const std::filesystem::path root = temp.path().toStdString();
  // The consent of the one device the starts share is known to the back end.
  standin::BackendStandin server(consented ? standin::legalAlreadyAccepted() : standin::StandinOptions{});
  const QString pem = QString::fromStdString((root / "standin.pem").string());
  QFile file(pem);
  if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("no certificate file");
  file.write(QByteArray::fromStdString(server.certificatePem()));
  file.close();
  const QString studio = QStringLiteral(ORV_BENCH_BUNDLE_DIR "/zr_design");
  const QString self = QCoreApplication::applicationFilePath();
  // Uncompressed on both sides: the studio's page takes far longer to compress than one plain
  // colour, and that is no part of a start.
  const QString shot = QString::fromStdString((root / "shot.bmp").string());
  const QStringList studioArguments{QStringLiteral("--screenshot"), shot};
  const char* const page = consented ? "picture of canvas_app_host" : "picture of legal_consent_page";
  const std::filesystem::path home = root / "home";
  const std::filesystem::path computer = root / "computer";
  std::unique_ptr<orv::testing::PrivateSessionBus> bus;
  if (consented) {
    bus = busIn(computer);
    if (bus->address().isEmpty()) return state.SkipWithError("no session bus (dbus-daemon, gnome-keyring)");
  }
  state.SetLabel(consented ? "consent given: the application" : "first start: the consent page");
  if (consented) {
    // One start makes the home; the consent is then given as the page would store it.
    const bool made =
        secondsToPicture(studio, studioArguments, startIn(home, server, pem, *bus), shot, "picture of")
            .has_value();
    if (!orv::bench::didWork(state, made && giveConsent(home), "the first start left no preferences")) return;
  }
  orv::bench::SideBySide pair;
  double slowest = 0;
  for (auto _ : state) {
    if (!consented) {
      // A new computer: its home and its keyring are empty.
      bus.reset();
      std::filesystem::remove_all(home);
      std::filesystem::remove_all(computer);
      bus = busIn(computer);
      if (bus->address().isEmpty()) return state.SkipWithError("no session bus (dbus-daemon, gnome-keyring)");
    }
    const QProcessEnvironment env = startIn(home, server, pem, *bus);
    const std::optional<double> subject = secondsToPicture(studio, studioArguments, env, shot, page);
    const std::optional<double> peer =
        secondsToPicture(self, {QString::fromLatin1(kBareWindow), shot}, env, shot);
    if (!orv::bench::didWork(
            state, subject && peer,
            "a program did not show its page (no picture, another page, or none within 30 s)"))
      break;
    const double wait = kLastFrameMs / 1000.0;
    pair.add(state, *subject - wait, *peer - wait);
    slowest = std::max(slowest, *subject - wait);
  }
  // Every start after the first read the device the first one stored.
  const std::size_t devices = server.requestsTo("POST", "/canvas/v1/auth/device").size();
  const std::size_t expected = consented ? 1 : std::size_t(state.iterations());
  if (!orv::bench::didWork(state, devices == expected, "a start registered a device it should have read"))
    return;
  pair.report(state, "studio_start", "bare_window");
  state.counters["studio_slowest_us"] = slowest * 1e6;
  state.counters["target_ratio"] = 2;
}
BENCHMARK(BM_StartupToApplicationBesideBareWindow)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One bare POST of the sign-in body; answers whether a token came back.
bool barePost(QNetworkAccessManager& manager, const QUrl& url, const QSslConfiguration& ssl,
              const QByteArray& body) {
  QNetworkRequest request(url);
  request.setSslConfiguration(ssl);
  request.setRawHeader("Content-Type", "application/json");
  QNetworkReply* reply = manager.post(request, body);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  const bool ok = reply->error() == QNetworkReply::NoError && reply->readAll().contains("\"token\"");
  reply->deleteLater();
  return ok;
}

void BM_SignInBesideBarePost(benchmark::State& state) {
  standin::BackendStandin server;
  server.addAccount("ada@inchiostro.it", "password1", "studio-ada", "dash-ada");
  const QSslConfiguration ssl = standin::trusting(server);
  auto prefs = std::make_shared<orv::MemoryPreferences>();
  auto api = std::make_shared<zr::ApiClient>(zr::ApiClientOptions{
      QString::fromStdString(server.baseUrl()), prefs,
      std::make_shared<zr::SecureTokenStorage>(std::make_shared<orv::MemorySecureStore>(), prefs), ssl,
      [] {}});
  waitTask(api->init());
  const auto ok = []() -> QCoro::Task<> { co_return; };
  zr::CanvasAuthNotifier auth(api, zr::PuliziaUscita(ok, ok));
  QNetworkAccessManager manager;
  const QUrl url(QString::fromStdString(server.baseUrl()) + QStringLiteral("/dash/auth/login-by-email"));
  const QByteArray body = R"({"email":"ada@inchiostro.it","password":"password1"})";
  orv::bench::SideBySide pair;
  (void)barePost(manager, url, ssl, body);
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const bool signedIn = waitTask(
        auth.loginWithEmailPassword(QStringLiteral("ada@inchiostro.it"), QStringLiteral("password1")));
    const double subject = seconds(timer);
    const bool wasIn = auth.state().isLoggedIn;
    waitTask(auth.logout());
    timer.restart();
    const bool bareOk = barePost(manager, url, ssl, body);
    const double peer = seconds(timer);
    if (!orv::bench::didWork(state, signedIn && wasIn && bareOk, "a sign-in did not answer")) break;
    pair.add(state, subject, peer);
  }
  pair.report(state, "canvas_auth_sign_in", "bare_post");
  orv::HttpSession::closeIdleConnections();
}
BENCHMARK(BM_SignInBesideBarePost)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kBareWindow) == 0) {
    const QString shot = QString::fromLocal8Bit(argv[2]);
    int one = 1;
    return bareWindowMain(one, argv, shot);
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
