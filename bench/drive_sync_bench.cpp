// The Drive sync engine's cost against the local stand-in of Drive: a pass uploading a
// 200-blob, 50 MB draft beside the same uploads sent by a bare cpp-httplib loop (same
// multipart bodies, same files read from disk); the requests of the re-pass of the
// unchanged draft; and the peak memory a 100 MB upload adds (the stand-in in its own
// process then, so only the engine's memory counts).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/drive_client.h"
#include "orv_canvas_ui/src/storage/cloud/drive_oauth.h"
#include "orv_canvas_ui/src/storage/cloud/drive_sync_engine.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/wait_task.h"
#include "tools/drive_fake/fake_drive.h"

namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;
using orv::ui::DriveSyncEngine;

void writeFile(const fs::path& file, std::size_t bytes, char fill) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  const std::string chunk(bytes, fill);
  out.write(chunk.data(), std::streamsize(chunk.size()));
}

// A library with one draft of `blobs` blobs of `blobBytes` each.
struct Library {
  Library(int blobs, std::size_t blobBytes) {
    orv::ui::CloudProvider::setCartellaDocumenti(dir.path().toStdU16String());
    orv::ui::PortfolioNamespace::install(
        {QStringLiteral("usr:bench"), orv::ui::CanvasPrincipalKind::studioUser});
    folder = orv::ui::OrvCloudSyncEngine::cartellaProgetto("draft", "d1");
    writeFile(folder / "manifest.json", 2000, ' ');
    for (int i = 0; i < blobs; ++i)
      writeFile(folder / "images" / ("b" + std::to_string(i) + ".png"), blobBytes, char('a' + i % 26));
  }
  ~Library() {
    orv::ui::PortfolioNamespace::clear();
    orv::ui::CloudProvider::setCartellaDocumenti({});
  }
  QTemporaryDir dir;
  fs::path folder;
};

std::shared_ptr<DriveSyncEngine> engineOn(drivefake::FakeDrive& drive) {
  orv::ui::DriveHosts hosts;
  hosts.api = QString::fromStdString(drive.baseUrl());
  const QString token = QString::fromStdString(drive.emettiAccesso());
  auto client = std::make_shared<orv::ui::DriveClient>(
      [token]() -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(token); }, hosts);
  return std::make_shared<DriveSyncEngine>(
      client,
      []() -> QCoro::Task<orv::ui::DriveEsitoRinnovo> {
        co_return orv::ui::DriveEsitoRinnovo::riautorizzare;
      },
      std::make_shared<orv::ui::DriveAvviso>(std::nullopt), std::make_shared<orv::MemoryPreferences>());
}

// The bare peer: the same folder chain made once, then each blob and the manifest posted
// as one multipart request over one keep-alive connection.
bool bareUpload(drivefake::FakeDrive& drive, const fs::path& folder) {
  httplib::Client client(drive.baseUrl());
  const httplib::Headers auth = {{"Authorization", "Bearer " + drive.emettiAccesso()}};
  const std::string parent = drive.scriviA("bare/images/.keep", "");
  const std::string images = drive.nodo(parent)->parent;
  bool ok = true;
  for (const fs::directory_entry& item : fs::directory_iterator(folder / "images")) {
    QFile in(orv::qPath(item.path()));
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray body = orv::ui::DriveClient::corpoMultipart({{"name", item.path().filename().string()},
                                                                  {"parents", {images}},
                                                                  {"mimeType", "application/octet-stream"}},
                                                                 in.readAll());
    const httplib::Result reply = client.Post(
        "/upload/drive/v3/files?uploadType=multipart&fields=id,name,version", auth, body.constData(),
        std::size_t(body.size()), "multipart/related; boundary=zr-design-drive-boundary");
    ok = ok && reply && reply->status == 200;
  }
  return ok;
}

void BM_DrivePassUploadBesideBareHttplib(benchmark::State& state) {
  Library library(200, 250 * 1024);  // 50 MB
  orv::bench::SideBySide pair;
  for (auto _ : state) {
    drivefake::FakeDrive drive;
    std::shared_ptr<DriveSyncEngine> engine = engineOn(drive);
    DriveSyncEngine::outbox().rimuovi("draft", "d1");
    waitTask(engine->segnalaSalvataggio(library.folder));
    const auto start = std::chrono::steady_clock::now();
    const orv::ui::DriveSyncReport report = waitTask(engine->flush());
    const double subject = orv::bench::secondsSince(start);
    if (!orv::bench::didWork(state, report.caricati == 1 && drive.byteTotali() >= 200u * 250 * 1024,
                             "pass did not upload"))
      break;
    drivefake::FakeDrive bareDrive;
    const auto bareStart = std::chrono::steady_clock::now();
    const bool bare = bareUpload(bareDrive, library.folder);
    const double peer = orv::bench::secondsSince(bareStart);
    if (!orv::bench::didWork(state, bare && bareDrive.byteTotali() >= 200u * 250 * 1024,
                             "bare loop did not upload"))
      break;
    pair.add(state, subject, peer);
  }
  pair.report(state, "engine", "bare_httplib");
}
BENCHMARK(BM_DrivePassUploadBesideBareHttplib)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The re-pass of an unchanged draft, in requests: one listing per folder and the manifest.
void BM_DriveRePassOfUnchangedProject(benchmark::State& state) {
  Library library(200, 1024);
  drivefake::FakeDrive drive;
  std::shared_ptr<DriveSyncEngine> engine = engineOn(drive);
  waitTask(engine->segnalaSalvataggio(library.folder));
  (void)waitTask(engine->flush());
  std::size_t requests = 0;
  for (auto _ : state) {
    waitTask(engine->segnalaSalvataggio(library.folder));
    drive.svuotaRegistro();
    const orv::ui::DriveSyncReport report = waitTask(engine->flush());
    requests = drive.registro().size();
    if (!orv::bench::didWork(state, report.caricati == 1, "re-pass did not run")) break;
  }
  state.counters["requests"] = double(requests);
}
BENCHMARK(BM_DriveRePassOfUnchangedProject)->Unit(benchmark::kMillisecond);

// Peak resident memory above the start of the pass ("VmHWM" after resetting it).
std::int64_t kilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size()));
  }
  return -1;
}

// The stand-in of Drive in a process of its own, so the figure is the engine's memory
// alone; a token comes through its sign-in as the studio's would.
struct DriveInItsOwnProcess {
  DriveInItsOwnProcess() {
    server.start(QStringLiteral(ORV_DRIVE_FAKE_SERVER), {});
    if (!server.waitForStarted() || !server.waitForReadyRead(10'000)) return;
    base = server.readLine().trimmed().toStdString();
    const orv::ui::DrivePkce pkce = orv::ui::DrivePkce::genera();
    httplib::Client client(base);
    const std::string redirect = "http://127.0.0.1:1/";
    const httplib::Result auth = client.Get(("/o/oauth2/v2/auth?client_id=bench&response_type=code&state=s"
                                             "&code_challenge_method=S256&code_challenge=" +
                                             pkce.codiceSfida.toStdString() +
                                             "&redirect_uri=" + httplib::detail::encode_query_param(redirect))
                                                .c_str());
    if (!auth || !auth->has_header("Location")) return;
    const QUrlQuery back(QUrl(QString::fromStdString(auth->get_header_value("Location"))));
    const httplib::Params form = {{"client_id", "bench"},
                                  {"code", back.queryItemValue("code", QUrl::FullyDecoded).toStdString()},
                                  {"code_verifier", pkce.verificatore.toStdString()},
                                  {"grant_type", "authorization_code"},
                                  {"redirect_uri", redirect}};
    const httplib::Result reply = client.Post("/token", form);
    if (!reply || reply->status != 200) return;
    const std::optional<orv::Json> json = orv::parseJson(reply->body);
    if (json && json->contains("access_token"))
      token = QString::fromStdString((*json)["access_token"].get<std::string>());
  }
  ~DriveInItsOwnProcess() {
    server.terminate();
    server.waitForFinished();
  }
  QProcess server;
  std::string base;
  QString token;
};

void BM_DrivePeakMemoryOf100MbUpload(benchmark::State& state) {
  Library library(1, 100u * 1024 * 1024);
  double peakMb = 0;
  for (auto _ : state) {
    DriveInItsOwnProcess drive;
    if (!orv::bench::didWork(state, !drive.token.isEmpty(), "no token from the stand-in")) break;
    orv::ui::DriveHosts hosts;
    hosts.api = QString::fromStdString(drive.base);
    const QString token = drive.token;
    auto client = std::make_shared<orv::ui::DriveClient>(
        [token]() -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(token); }, hosts);
    auto engine = std::make_shared<DriveSyncEngine>(
        client,
        []() -> QCoro::Task<orv::ui::DriveEsitoRinnovo> {
          co_return orv::ui::DriveEsitoRinnovo::riautorizzare;
        },
        std::make_shared<orv::ui::DriveAvviso>(std::nullopt), std::make_shared<orv::MemoryPreferences>());
    DriveSyncEngine::outbox().rimuovi("draft", "d1");
    waitTask(engine->segnalaSalvataggio(library.folder));
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::int64_t before = kilobytes("VmRSS:");
    const orv::ui::DriveSyncReport report = waitTask(engine->flush());
    peakMb = double(kilobytes("VmHWM:") - before) / 1024.0;
    if (!orv::bench::didWork(state, report.caricati == 1, "no upload")) break;
  }
  state.counters["peak_above_start_MB"] = peakMb;
}
BENCHMARK(BM_DrivePeakMemoryOf100MbUpload)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QCoreApplication>(argc, argv);
}
