// The memory a reply body over its limit costs the client: a chunked reply that never ends
// beside one that declares 512 MiB, both from a local server and both refused at the
// default limit. The figures are the growth of the process's peak resident memory during
// one refused request (Linux: the peak is reset before each one).

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <chrono>
#include <string>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "platform/src/http_session.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/local_http_server.h"

namespace {

using namespace orv;
using orv::testing::waitTask;

constexpr std::size_t kPiece = 64 * 1024;
// No stream lasts longer than this, whatever the client does.
constexpr auto kStreamLimit = std::chrono::seconds(30);

void routes(httplib::Server& server) {
  server.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
    const auto started = std::chrono::steady_clock::now();
    response.set_chunked_content_provider("application/octet-stream",
                                          [started](size_t, httplib::DataSink& sink) {
                                            if (std::chrono::steady_clock::now() - started > kStreamLimit)
                                              return false;
                                            static const std::string piece(kPiece, 'x');
                                            return sink.write(piece.data(), piece.size());
                                          });
  });
  server.Get("/declared", [](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(512ULL * 1024 * 1024, "application/octet-stream",
                                  [](size_t offset, size_t length, httplib::DataSink& sink) {
                                    static const std::string piece(kPiece, 'x');
                                    (void)offset;
                                    return sink.write(piece.data(), std::min(length, piece.size()));
                                  });
  });
}

// "VmHWM" or "VmRSS" of this process in bytes; 0 where /proc is not there.
double memoryLine(const char* name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith(name)) continue;
    return line.mid(line.indexOf(':') + 1).trimmed().split(' ').front().toDouble() * 1024;
  }
  return 0;
}

void resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The growth of the peak during one request to the path, and whether it was refused for
// its size.
std::pair<double, bool> refusedRequest(HttpSession& session, const QString& url) {
  resetPeak();
  const double before = memoryLine("VmRSS");
  bool refused = false;
  try {
    waitTask(session.send(httpRequest("GET", url)));
  } catch (const HttpFailure& failure) {
    refused = QString::fromUtf8(failure.what()).contains(QLatin1String("over its limit"));
  }
  return {memoryLine("VmHWM") - before, refused};
}

void BM_ReplyBodyOverItsLimit(benchmark::State& state) {
  standin::LocalHttpServer server(routes);
  HttpSession session;
  const QString endless = QString::fromStdString(server.url("/endless"));
  const QString declared = QString::fromStdString(server.url("/declared"));
  double chunkedPeak = 0;
  double declaredPeak = 0;
  for (auto _ : state) {
    const auto [chunked, chunkedRefused] = refusedRequest(session, endless);
    const auto [sized, sizedRefused] = refusedRequest(session, declared);
    if (!orv::bench::didWork(state, chunkedRefused && sizedRefused, "a body over its limit was not refused"))
      break;
    chunkedPeak = std::max(chunkedPeak, chunked);
    declaredPeak = std::max(declaredPeak, sized);
  }
  HttpSession::closeIdleConnections();
  state.counters["chunked_endless_peak_MiB"] = chunkedPeak / (1024 * 1024);
  state.counters["peer_declared_512MiB_peak_MiB"] = declaredPeak / (1024 * 1024);
  state.counters["limit_MiB"] = double(kHttpReplyBodyLimit) / (1024 * 1024);
}
BENCHMARK(BM_ReplyBodyOverItsLimit)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QCoreApplication>(argc, argv);
}
