// The studio's start as a user gets it: the bundle's program from process start until the
// application page has shown (its screenshot option grabs the window once the gates let it
// through, after one more frame, and quits), beside a bare Qt program that shows one window
// and grabs it after the same last wait; and a sign-in through the sign-in controller beside
// one bare POST of the same request to the same stand-in.
//
// The window benchmark needs a display (run it under xvfb-run) or QT_QPA_PLATFORM=offscreen.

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
#include <cstring>
#include <filesystem>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/src/secure_store.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"
#include "zr_design/src/core/api/api_client.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"

namespace {

using orv::testing::waitTask;

// The studio waits this long after its gates settled before it grabs (app_main.cpp).
constexpr int kLastFrameMs = 300;
const char* const kBareWindow = "--finestra-nuda";

double seconds(const QElapsedTimer& timer) {
  return double(timer.nsecsElapsed()) / 1e9;
}

// The peer program: one window, grabbed after its first frame and the same last wait.
int bareWindowMain(int argc, char** argv, const QString& shot) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(1280, 720);
  window.show();
  QTimer::singleShot(kLastFrameMs, &window, [&window, shot] {
    const bool saved = window.grab().save(shot, "PNG");
    QCoreApplication::exit(saved ? 0 : 3);
  });
  return app.exec();
}

// Runs a program to its end; answers whether it exited with 0 and left a picture.
bool runToPicture(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                  const QString& shot) {
  QFile::remove(shot);
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  if (!process.waitForFinished(120'000)) return false;
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && !QImage(shot).isNull();
}

// A first start of the studio: empty home and data folders, the stand-in as back end.
QProcessEnvironment firstStart(const std::filesystem::path& root, const standin::BackendStandin& server,
                               const QString& pem) {
  const QString home = QString::fromStdString(root.string());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", home + "/config");
  env.insert("XDG_DATA_HOME", home + "/data");
  env.insert("ZR_DESIGN_API_BASE_URL", QString::fromStdString(server.baseUrl()));
  env.insert("ZR_DESIGN_API_CA_FILE", pem);
  env.insert("LP_NUM_THREADS", "0");
  return env;
}

void BM_StartupToApplicationBesideBareWindow(benchmark::State& state) {
  QTemporaryDir temp;
  const std::filesystem::path root = temp.path().toStdString();
  standin::BackendStandin server;
  const QString pem = QString::fromStdString((root / "standin.pem").string());
  QFile file(pem);
  if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("no certificate file");
  file.write(QByteArray::fromStdString(server.certificatePem()));
  file.close();
  const QString studio = QStringLiteral(ORV_BENCH_BUNDLE_DIR "/zr_design");
  const QString self = QCoreApplication::applicationFilePath();
  const QString shot = QString::fromStdString((root / "shot.png").string());
  orv::bench::SideBySide pair;
  for (auto _ : state) {
    const QProcessEnvironment env = firstStart(root / "home", server, pem);
    QElapsedTimer timer;
    timer.start();
    const bool studioOk = runToPicture(studio, {QStringLiteral("--screenshot"), shot}, env, shot);
    const double subject = seconds(timer);
    timer.restart();
    const bool bareOk = runToPicture(self, {QString::fromLatin1(kBareWindow), shot}, env, shot);
    const double peer = seconds(timer);
    if (!orv::bench::didWork(state, studioOk && bareOk, "a program did not show its window")) break;
    pair.add(state, subject, peer);
  }
  pair.report(state, "studio_start", "bare_window");
}
BENCHMARK(BM_StartupToApplicationBesideBareWindow)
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
